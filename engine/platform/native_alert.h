#pragma once
// The platform's native alert dialog: a title, a message, a positive and a neutral button,
// and a dismiss callback that runs after every close (also after a button press).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AlertSpec {
    std::string title;
    std::string message;
    std::string positiveLabel;
    std::function<void()> onPositive;
    std::string neutralLabel;
    std::function<void()> onNeutral;
    std::function<void()> onDismiss;
};

/// Shows alerts; one backend is current for the whole program.
class AlertBackend {
public:
    virtual ~AlertBackend() = default;
    virtual void Show(const AlertSpec& alert) = 0;
};

/// Builds one alert and shows it through the current backend.
class NativeAlert {
public:
    NativeAlert& SetTitle(std::string title);
    NativeAlert& SetMessage(std::string message);
    NativeAlert& SetPositiveButton(std::string label, std::function<void()> onClick);
    NativeAlert& SetNeutralButton(std::string label, std::function<void()> onClick);
    NativeAlert& SetOnDismiss(std::function<void()> onDismiss);
    void Show() const;
    const AlertSpec& alert() const { return spec_; }

    /// Replaces the backend (tests use ScriptedAlerts); null restores the desktop one.
    static void SetBackend(std::shared_ptr<AlertBackend> backend);

private:
    AlertSpec spec_;
};

/// Holds shown alerts until a test answers them.
class ScriptedAlerts : public AlertBackend {
public:
    void Show(const AlertSpec& alert) override { pending_.push_back(alert); ++shown_; }
    bool HasPending() const { return !pending_.empty(); }
    const AlertSpec& Front() const { return pending_.front(); }
    int shownCount() const { return shown_; }
    /// Presses a button of the oldest alert ("positive", "neutral", or "dismiss" to close it
    /// without a button); its callbacks run, then the dismiss callback.
    void Answer(const std::string& button);

private:
    std::vector<AlertSpec> pending_;
    int shown_ = 0;
};

/// Opens an address in the system browser (never through a shell). False if it failed.
bool OpenURL(const std::string& url);

/// Receives opened addresses instead of the browser (tests); null restores the browser.
void SetOpenURLHandler(std::function<bool(const std::string&)> handler);

}  // namespace engine
