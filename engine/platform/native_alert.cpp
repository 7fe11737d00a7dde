/*
 * Shows alerts through a replaceable backend and opens addresses through a replaceable handler.
 * NativeAlert gathers labels and callbacks in a spec, and Show passes it to the current backend.
 * The SDL backend runs the callbacks before Show returns, while ScriptedAlerts queues the spec
 * until Answer is called. Both run the button's callback first and the dismiss callback last. The
 * backend and the handler are shared by the whole program and are reached here without a lock.
 */
#include "engine/platform/native_alert.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace engine {

namespace {
// An SDL message box: blocks until closed, then runs the pressed button's callback and the
// dismiss callback, as a phone dialog would.
class SdlAlerts : public AlertBackend {
public:
    void Show(const AlertSpec& a) override {
        SDL_MessageBoxButtonData buttons[2] = {};
        int count = 0;
        // Id 2 is neutral and 1 is positive, whatever their place in the array. A button with an
        // empty label is left out, so count may be 0, 1 or 2. The label pointers borrow from the
        // spec, which outlives the blocking call.
        if (!a.neutralLabel.empty()) buttons[count++] = {0, 2, a.neutralLabel.c_str()};
        if (!a.positiveLabel.empty())
            buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, a.positiveLabel.c_str()};
        SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, a.title.c_str(),
                                  a.message.c_str(), count, buttons, nullptr};
        // SDL reports -1 when the box is closed without a button; neither id matches and only the
        // dismiss callback runs.
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            // No display: nothing can be answered, so do not loop on the dismiss callback.
            Log::Error(std::string("alert could not be shown: ") + SDL_GetError());
            return;
        }
        if (pressed == 1 && a.onPositive) a.onPositive();
        if (pressed == 2 && a.onNeutral) a.onNeutral();
        if (a.onDismiss) a.onDismiss();
    }
};

// Built on first use, so an alert shown during static initialisation still finds a backend.
std::shared_ptr<AlertBackend>& Backend() {
    static std::shared_ptr<AlertBackend> b = std::make_shared<SdlAlerts>();
    return b;
}

std::function<bool(const std::string&)>& UrlHandler() {
    static std::function<bool(const std::string&)> h;
    return h;
}
}  // namespace

NativeAlert& NativeAlert::SetTitle(std::string title) {
    spec_.title = std::move(title);
    return *this;
}
NativeAlert& NativeAlert::SetMessage(std::string message) {
    spec_.message = std::move(message);
    return *this;
}
NativeAlert& NativeAlert::SetPositiveButton(std::string label, std::function<void()> onClick) {
    spec_.positiveLabel = std::move(label);
    spec_.onPositive = std::move(onClick);
    return *this;
}
NativeAlert& NativeAlert::SetNeutralButton(std::string label, std::function<void()> onClick) {
    spec_.neutralLabel = std::move(label);
    spec_.onNeutral = std::move(onClick);
    return *this;
}
NativeAlert& NativeAlert::SetOnDismiss(std::function<void()> onDismiss) {
    spec_.onDismiss = std::move(onDismiss);
    return *this;
}
void NativeAlert::Show() const { Backend()->Show(spec_); }

void NativeAlert::SetBackend(std::shared_ptr<AlertBackend> backend) {
    Backend() = backend ? std::move(backend) : std::make_shared<SdlAlerts>();
}

void ScriptedAlerts::Answer(const std::string& button) {
    if (pending_.empty()) return;
    // Copied and removed before any callback runs, because a callback may show another alert and
    // so change the queue. That new alert then waits for its own Answer.
    AlertSpec a = pending_.front();
    pending_.erase(pending_.begin());
    if (button == "positive" && a.onPositive) a.onPositive();
    if (button == "neutral" && a.onNeutral) a.onNeutral();
    if (a.onDismiss) a.onDismiss();
}

bool OpenURL(const std::string& url) {
    // An empty handler tests false and leads on to SDL; a set one decides the result alone.
    if (auto& h = UrlHandler()) return h(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("cannot open \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

void SetOpenURLHandler(std::function<bool(const std::string&)> handler) {
    UrlHandler() = std::move(handler);
}

}  // namespace engine
