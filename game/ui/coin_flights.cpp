/*
 * Launch adds a flight, and Update moves it until it lands and hands its coins to Arrive, which
 * punches the label and starts or extends a "+N" text. Update then ages the texts and the punch in
 * the same pass. LateUpdate runs after that, so the label it writes already counts the coins that
 * landed this frame. Positions are kept in screen pixels and turned into canvas units by Place on
 * each move.
 */
#include "game/ui/coin_flights.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"
#include "game/services/sounds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace game {
namespace {

using engine::Vec2;

const engine::Color kGold{1.0f, 0.78f, 0.16f, 1};
constexpr float kCoinSize = 31;  // canvas units
constexpr float kTextRise = 40;  // canvas units over the text's life
constexpr float kRiseSize = 35;  // a pickup's "+1", bold over the water
constexpr int kMostPieces = 40;  // coins in the air at once; more land at once

Vec2 ScreenCentre(const engine::RectTransform& rt) { return rt.screenRect().center(); }

// A non-finite step counts as 0 and a negative one is raised to 0, so elapsed times never run
// backwards or turn into NaN.
float Dt() {
    const float dt = engine::Time::unscaledDeltaTime();
    return std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
}

}  // namespace

// Looked up afresh on each call, so a replaced label is picked up at once. When it is null,
// Launch, Rise and Arrive make no pieces.
engine::RectTransform* CoinFlights::Target() {
    if (engine::RectTransform* t = target.get()) return t;
    GlobalSettings* g = GlobalSettings::scr.get();
    engine::Text* money = g ? g->money.get() : nullptr;
    if (!money) return nullptr;
    // The coin icon beside the label reads best as the place coins go.
    if (engine::Transform* parent = money->transform().parent())
        if (engine::Transform* icon = parent->Find("CoinIcon"))
            if (auto* rt = icon->gameObject().GetComponent<engine::RectTransform>()) return rt;
    return money->GetComponent<engine::RectTransform>();
}

engine::RectTransform* CoinFlights::Canvas() {
    engine::RectTransform* t = Target();
    engine::Canvas* c = t ? t->rootCanvas() : nullptr;
    return c ? c->GetComponent<engine::RectTransform>() : nullptr;
}

// Coins are taken from spare_ when possible, while each text is made new because Update destroys
// it once faded. Returns null when there is no canvas to hold the piece, so callers must check.
engine::Object* CoinFlights::Piece(const char* name, bool text) {
    engine::RectTransform* canvas = Canvas();
    if (!canvas) return nullptr;
    engine::Object* o = nullptr;
    if (!text && !spare_.empty()) {
        o = spare_.back().get();
        spare_.pop_back();
    }
    if (!o) {
        o = engine::CreateObject(name);
        o->transform().SetParent(&canvas->transform(), false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        if (text) {
            rt->sizeDelta = {220, 60};
            auto* label = o->AddComponent<engine::Text>();
            label->fontSize = 40;
            label->color = kGold;
            label->raycastTarget = false;
            o->AddComponent<engine::Outline>();
        } else {
            rt->sizeDelta = {kCoinSize, kCoinSize};
            auto* image = o->AddComponent<engine::Image>();
            image->raycastTarget = false;
            image->color = kGold;
            // The coin icon's own sprite, once the interface has one.
            if (engine::RectTransform* t = Target())
                if (auto* icon = t->GetComponent<engine::Image>()) {
                    image->sprite = icon->sprite;
                    image->color = icon->color;
                }
        }
    }
    o->SetActive(true);
    return o;
}

// Pieces are anchored at the canvas centre, so the local point is taken relative to that centre.
// If the conversion fails, the piece stays where it was.
void CoinFlights::Place(engine::Object& piece, Vec2 screen) {
    engine::RectTransform* canvas = Canvas();
    auto* rt = piece.GetComponent<engine::RectTransform>();
    Vec2 local;
    if (canvas && rt && canvas->ScreenToLocal(screen, local))
        rt->anchoredPosition = local - canvas->rect().center();
}

void CoinFlights::Launch(Vec2 fromScreen, int32_t coins) {
    // At the cap the coins land at once: they never enter flights_, so CoinsInAir leaves them out
    // and the label shows them straight away.
    if (static_cast<int>(flights_.size()) >= kMostPieces) return Arrive(coins);
    const Vec2 screen{static_cast<float>(engine::Screen::width()),
                      static_cast<float>(engine::Screen::height())};
    // Written as a negated test so that a NaN coordinate, which fails each comparison, also counts
    // as off screen.
    const bool off = !(fromScreen.x >= 0 && fromScreen.y >= 0 && fromScreen.x <= screen.x &&
                       fromScreen.y <= screen.y);
    engine::Object* coin = Piece("FlyingCoin", false);
    if (!coin) return;
    Flight f;
    f.coin = coin;
    f.from = off ? screen * 0.5f : fromScreen;
    f.coins = coins;
    // Placed now, as a reused coin still stands where its last flight ended.
    Place(*coin, f.from);
    flights_.push_back(f);
}

void CoinFlights::Arrive(int32_t coins) {
    engine::RectTransform* t = Target();
    if (!t) return;
    // The label punches from its resting scale, however often coins arrive.
    if (punched_.get() != t) {
        if (engine::RectTransform* old = punched_.get()) old->transform().SetLocalScale(punchBase_);
        punched_ = t;
        punchBase_ = t->transform().localScale();
    }
    punch_ = 0;
    Sounds::Play(Sounds::Effect::CoinCounted);
    auto last =
        std::find_if(labels_.rbegin(), labels_.rend(), [](const Label& l) { return !l.risen; });
    // Coins of 5 and then 3 landing 0.2 s apart share one text, and setting elapsed to 0 starts
    // its rise and fade again.
    if (last != labels_.rend() && last->elapsed < kMergeTime && last->text) {
        Label& l = *last;
        l.amount = GlobalSettings::AddCoins(l.amount, coins);
        l.elapsed = 0;
        return;
    }
    engine::Object* o = Piece("PlusCoins", true);
    if (!o) return;
    Label l;
    l.text = o;
    l.at = ScreenCentre(*t) - Vec2(0, t->screenRect().height * 0.9f);
    l.amount = coins;
    labels_.push_back(l);
}

void CoinFlights::Rise(Vec2 screen, int32_t amount, engine::Color colour) {
    engine::Object* o = Piece("PlusOne", true);
    if (!o) return;
    if (auto* text = o->GetComponent<engine::Text>()) {
        text->color = colour;
        text->fontSize = kRiseSize;
    }
    Label l;
    l.text = o;
    l.at = screen;
    l.amount = amount;
    // Keeps Arrive from merging sale coins into this text.
    l.risen = true;
    labels_.push_back(l);
    Place(*o, screen);
}

void CoinFlights::Update() {
    const float dt = Dt();
    engine::RectTransform* goal = Target();
    {
        // Coins: an arc up and over to the label, shrinking a little on the way.
        const Vec2 to = goal ? ScreenCentre(*goal) : Vec2(0);
        // Arrive runs inside this pass, so it must not add to or remove from flights_; it changes
        // labels_, which is walked only afterwards.
        std::erase_if(flights_, [&](Flight& f) {
            engine::Object* coin = f.coin.get();
            if (!coin) return true;
            f.elapsed += dt;
            const float t = engine::EaseValue(engine::Ease::InQuad, f.elapsed / kFlightTime);
            // Zero at both ends and 120 pixels at t = 0.5. With the quadratic ease that peak comes
            // about 0.35 s into the 0.5 s flight.
            const Vec2 lift{0, 120 * std::sin(3.14159265f * t)};
            Place(*coin, f.from + (to - f.from) * t + lift);
            coin->transform().SetLocalScale(engine::Vec3(1.25f - 0.35f * t));
            if (f.elapsed < kFlightTime) return false;
            coin->SetActive(false);
            spare_.push_back(f.coin);
            Arrive(f.coins);
            return true;
        });
    }
    {
        // "+N": rises and fades beside the label.
        const float scale = goal && goal->rootCanvas() ? goal->rootCanvas()->scaleFactor() : 1;
        std::erase_if(labels_, [&](Label& l) {
            engine::Object* o = l.text.get();
            if (!o) return true;
            l.elapsed += dt;
            const float t = std::min(l.elapsed / kTextTime, 1.0f);
            if (auto* text = o->GetComponent<engine::Text>()) {
                text->text = "+" + std::to_string(l.amount);
                text->color.a = 1 - engine::EaseValue(engine::Ease::InQuad, t);
            }
            // kTextRise is in canvas units but l.at in pixels: at a scale factor of 1.5 the full
            // rise is 60 pixels.
            const float rise = kTextRise * scale * engine::EaseValue(engine::Ease::OutQuad, t);
            Place(*o, l.at + Vec2(0, rise));
            // A pickup's count pops in before it rises.
            if (l.risen)
                o->transform().SetLocalScale(engine::Vec3(1 + 0.4f * engine::PunchValue(t * 3)));
            if (t < 1) return false;
            engine::Destroy(o);
            return true;
        });
    }
    // A landing sets punch_ back to 0, so coins arriving within kPunchTime restart the punch
    // rather than stack it.
    if (punch_ >= 0) {
        punch_ += dt;
        const float t = punch_ / kPunchTime;
        if (engine::RectTransform* p = punched_.get())
            p->transform().SetLocalScale(punchBase_ * (1 + 0.35f * engine::PunchValue(t)));
        if (t >= 1) punch_ = -1;
    }
}

std::vector<Vec2> CoinFlights::CoinPositions() const {
    std::vector<Vec2> out;
    for (const Flight& f : flights_)
        if (engine::Object* c = f.coin.get())
            if (auto* rt = c->GetComponent<engine::RectTransform>()) out.push_back(ScreenCentre(*rt));
    return out;
}

void CoinFlights::LateUpdate() {
    const bool flying = !flights_.empty();
    // counting_ allows one more pass after the last coin has landed; without it the label could
    // stay short of the balance.
    if (!flying && !counting_) return;
    GlobalSettings* g = GlobalSettings::scr.get();
    if (!g) return;
    // Sales add to the balance and write the label as each piece reaches the truck; the
    // label is written again after them, short of the coins still on their way.
    const int64_t shown = std::max<int64_t>(int64_t{SA::Data().coins} - CoinsInAir(), 0);
    // With a balance of 100 and coins of 10 and 5 in the air this shows 85; a balance below the
    // sum in flight shows 0.
    g->SetMoneyText(static_cast<int32_t>(std::min<int64_t>(shown, INT32_MAX)));
    // Set only after the write, so a missing GlobalSettings leaves that last pass still due.
    counting_ = flying;
}

std::vector<int32_t> CoinFlights::TextAmounts() const {
    std::vector<int32_t> out;
    for (const Label& l : labels_)
        if (!l.risen) out.push_back(l.amount);
    return out;
}

std::vector<int32_t> CoinFlights::RiseAmounts() const {
    std::vector<int32_t> out;
    for (const Label& l : labels_)
        if (l.risen) out.push_back(l.amount);
    return out;
}

int64_t CoinFlights::CoinsInAir() const {
    int64_t sum = 0;
    for (const Flight& f : flights_) sum += f.coins;
    return sum;
}

float CoinFlights::LabelScale() const {
    const engine::RectTransform* p = punched_.get();
    // The floor on the base avoids a division by zero for a label whose resting scale is 0.
    return p ? p->transform().localScale().x / std::max(punchBase_.x, 1e-6f) : 1.0f;
}

CS_TYPE(CoinFlights) {}

}  // namespace game
