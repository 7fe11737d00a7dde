// Pointer input on widgets: hit-testing, blocking, bubbling, drags, buttons with authored
// calls, and text input fields.
#include "engine/ui/pointer_events.h"

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include "ui/ui_test_util.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::PointerEventData;
using ui_test::CanvasScene;

/// Receives authored calls.
class UiTestCounter : public engine::Behaviour {
public:
    // Counts from scene load and is not reset between taps, so the tests below compare running
    // totals.
    int hits = 0;
    float value = 0;
    std::string word;
    // Shared by Hit, SetValue and a listener added in code, so it shows in which order they ran.
    // SetWord and HideSelf leave no entry here.
    std::vector<std::string> order;
    void Hit() {
        ++hits;
        order.push_back("Hit");
    }
    void SetValue(float v) {
        value = v;
        order.push_back("SetValue");
    }
    void SetWord(std::string w) { word = std::move(w); }
    void HideSelf() { gameObject().SetActive(false); }
};

/// Records the pointer events it is sent.
class UiTestProbe : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    // Grows in step with `over`: entry i of both lists belongs to the same event, so a test that
    // clears one must clear the other.
    std::vector<std::string> events;
    std::vector<std::string> over;  // what each event saw under the pointer
    void OnPointerDown(PointerEventData& e) override { Saw("down", e); }
    void OnPointerUp(PointerEventData& e) override { Saw("up", e); }
    void OnPointerClick(PointerEventData& e) override { Saw("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Saw("begin", e); }
    // The x delta is cut to whole pixels and y is dropped, so a move from 155 to 170 is logged as
    // "drag 15".
    void OnDrag(PointerEventData& e) override {
        Saw("drag " + std::to_string(static_cast<int>(e.delta.x)), e);
    }
    void OnEndDrag(PointerEventData& e) override { Saw("end", e); }

private:
    // Asks for the object under the pointer while the event is being handled, and keeps its name
    // rather than the pointer, so the entry stays readable after the widget moves or goes. "-"
    // stands for nothing under the pointer.
    void Saw(const std::string& event, const PointerEventData& e) {
        events.push_back(event);
        const engine::Object* o = e.pointerEnter();
        over.push_back(o ? o->name() : "-");
    }
};

/// Says which it is when pressed; the one with `meddles` set destroys the next handler on
/// its object and switches off the one after, as a handler may.
class UiTestTally : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    int id = 0;
    bool meddles = false;
    // Borrowed from the test and shared by several handlers, which gives one order across them. It
    // must be set before the first press, since OnPointerDown uses it unchecked.
    std::vector<int>* log = nullptr;
    // Logs before meddling, so the id is recorded whatever happens to the neighbours. The victims
    // come later in the component list, so a dispatcher working from a list made beforehand would
    // still reach them.
    void OnPointerDown(PointerEventData&) override {
        log->push_back(id);
        if (!meddles) return;
        const auto all = gameObject().GetComponents<UiTestTally>();
        // Both neighbours must exist for anything to be touched. The sum on the left avoids
        // `size() - 2`, which would wrap around for a list of fewer than two.
        for (size_t i = 0; i + 2 < all.size(); ++i)
            if (all[i] == this) {
                engine::Destroy(all[i + 1]);
                all[i + 2]->SetEnabled(false);
            }
    }
};

}  // namespace

CS_TYPE(UiTestTally) {}
// These strings are what a "method" key in a scene is matched against. A method left out here
// cannot be called from authored data: the load fails, as the "Nope" case below shows.
CS_TYPE(UiTestCounter) {
    r.Method("Hit", &UiTestCounter::Hit);
    r.Method("SetValue", &UiTestCounter::SetValue);
    r.Method("SetWord", &UiTestCounter::SetWord);
    r.Method("HideSelf", &UiTestCounter::HideSelf);
}
CS_TYPE(UiTestProbe) {}

namespace {

class PointerEventsTest : public ui_test::UiTest {
protected:
    // Hands out the probe's own list, not a copy, so a reference taken before the input sees every
    // later event and can be cleared between phases. It is valid only while the component lives,
    // and the path must name an object with a probe.
    std::vector<std::string>& EventsOf(const std::string& path) {
        return tw.Get<UiTestProbe>(path)->events;
    }
};

/// A widget of 100 x 100 with its lower-left corner at (x, y) and extra components.
std::string Box(const std::string& name, int x, int y, const std::string& extra,
                const std::string& children = "") {
    // Anchors and pivot at zero make the position count from the parent's lower-left corner, so a
    // child box at (0, 0) covers its parent box exactly. `extra` and `children` are pasted in as
    // comma-separated JSON objects without a leading or trailing comma; the comma before `extra`
    // is added only when there is something to join.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100],
        "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + "]}" + (extra.empty() ? "" : ", ") +
           extra + R"(], "children": [)" + children + "]}";
}

// A Button with a single authored call and no argument. The target is a full path from the scene
// root, such as "Canvas/Left", even when the button sits on that same object.
std::string ClickTo(const std::string& target, const std::string& method = "Hit") {
    return R"({"type": "Button", "onClick": [{"target": ")" + target +
           R"(", "component": "UiTestCounter", "method": ")" + method + R"("}]})";
}

TEST_F(PointerEventsTest, AClickReachesTheWidgetUnderThePointer) {
    LoadOrFail(CanvasScene(
        Box("Left", 100, 100,
            R"({"type": "Image"}, {"type": "UiTestCounter"}, )" + ClickTo("Canvas/Left")) +
        "," +
        Box("Right", 300, 100,
            R"({"type": "Image"}, {"type": "UiTestCounter"}, )" + ClickTo("Canvas/Right"))));
    struct Case {
        float x, y;
        int left, right;  // hits after the tap, counted from the start
    };
    // Left spans 100 to 200 and Right 300 to 400, with the tap at 250 falling in the gap. The
    // corners (100, 100) and (400, 200) count as inside, while 401 is already outside and leaves
    // the totals at 2 and 2.
    const Case cases[] = {{150, 150, 1, 0}, {350, 199, 1, 1}, {250, 150, 1, 1},
                          {100, 100, 2, 1}, {400, 200, 2, 2}, {401, 150, 2, 2}};
    for (const Case& c : cases) {
        Tap(c.x, c.y);
        EXPECT_EQ(tw.Get<UiTestCounter>("Canvas/Left")->hits, c.left) << c.x << "," << c.y;
        EXPECT_EQ(tw.Get<UiTestCounter>("Canvas/Right")->hits, c.right) << c.x << "," << c.y;
    }
    // Press on one, release on the other: no click anywhere.
    tw.PointerDown(150, 150);
    // The press gets a frame of its own, so it is settled on Left before the pointer moves over to
    // Right.
    tw.Step();
    tw.PointerMove(350, 150);
    tw.PointerUp(350, 150);
    tw.Step();
    EXPECT_EQ(tw.Get<UiTestCounter>("Canvas/Left")->hits, 2);
    EXPECT_EQ(tw.Get<UiTestCounter>("Canvas/Right")->hits, 2);
}

TEST_F(PointerEventsTest, AnOverlayThatCatchesInputBlocksWhatLiesUnder) {
    // Front is written first but has the higher sorting order, so it lies above the button's
    // canvas. Fade is authored with zero alpha, and the label comes after it as a second graphic
    // on top.
    LoadOrFail(R"({"name": "UI", "objects": [
      {"name": "Front", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
        {"name": "Fade", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
        {"name": "Label", "components": [{"type": "Text", "text": "hello"}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
               Box("Button", 100, 100,
                   R"({"type": "Image"}, {"type": "UiTestCounter"}, )" + ClickTo("Canvas/Button")) +
               "]}]}");
    auto hits = [&] { return tw.Get<UiTestCounter>("Canvas/Button")->hits; };
    auto* fade = tw.Get<engine::Image>("Front/Fade");
    // A fully transparent image that catches input still blocks, though it draws nothing.
    Tap(150, 150);
    EXPECT_EQ(hits(), 0);
    // Asks the hit test directly: the tap was taken by Fade, not merely lost on its way to the
    // button.
    EXPECT_EQ(engine::UISystem::Get()->Raycast({150, 150}), tw.Find("Front/Fade"));
    fade->raycastTarget = false;
    Tap(150, 150);
    EXPECT_EQ(hits(), 1);  // the label on top does not catch input
    fade->raycastTarget = true;
    // The group sits on the canvas root and lets the pointer through for everything under it,
    // although Fade itself catches input again.
    auto* group = tw.Find("Front")->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(150, 150);
    EXPECT_EQ(hits(), 2);
    // Blocking is restored first, so the disabled canvas is the only thing that can let the next
    // tap through.
    group->blocksRaycasts = true;
    tw.Get<engine::Canvas>("Front")->SetEnabled(false);
    Tap(150, 150);
    EXPECT_EQ(hits(), 3);
    // Sorting order, not file order, puts a canvas on top.
    tw.Get<engine::Canvas>("Front")->SetEnabled(true);
    // Front is enabled and blocking again, so at order 1 this tap would stop at Fade and the count
    // would stay at 3. At -1 the button's canvas comes first.
    tw.Get<engine::Canvas>("Front")->sortingOrder = -1;
    Tap(150, 150);
    EXPECT_EQ(hits(), 4);
}

TEST_F(PointerEventsTest, EventsClimbToTheFirstHandlerAndDragsFollow) {
    // Pad has no graphic of its own. The hit lands on Skin, which has no handler, and the events
    // have to climb to the probe on the parent.
    LoadOrFail(CanvasScene(Box("Pad", 100, 100, R"({"type": "UiTestProbe"})",
                               Box("Skin", 0, 0, R"({"type": "Image"})"))));
    auto& events = EventsOf("Canvas/Pad");
    tw.PointerDown(150, 150);
    tw.Step();
    tw.PointerMove(155, 150);  // under the drag threshold
    tw.Step();
    // The first move past the threshold sends begin and a drag in the same frame. The delta counts
    // from the previous frame's position, 155, not from the press at 150, hence "drag 15".
    tw.PointerMove(170, 150);
    tw.Step();
    tw.PointerMove(180, 150);
    tw.Step();
    tw.Step();  // no movement, no drag event
    tw.PointerUp(180, 150);
    tw.Step();
    // The click comes despite the drag, because press and release both resolve to Pad. It falls
    // between up and end.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "begin", "drag 15", "drag 10", "up",
                                                "click", "end"}));
    EXPECT_EQ(tw.Get<UiTestProbe>("Canvas/Pad")->over, std::vector<std::string>(7, "Skin"));
    // Released outside: up without click. A drag that leaves the widget sees nothing under
    // the pointer, and a widget moved under it is seen where it stands when asked.
    auto& over = tw.Get<UiTestProbe>("Canvas/Pad")->over;
    events.clear();
    over.clear();
    tw.PointerDown(150, 150);
    tw.Step();
    // Skin covers 100 to 200, so at 500 nothing is under the pointer, yet the drag still goes to
    // Pad, where it began.
    tw.PointerMove(500, 150);
    tw.Step();
    // Pad starts at 100, so Skin now covers 450 to 550. The pointer at 510 is over it again, which
    // is why the fourth entry of `over` reads "Skin".
    tw.Get<engine::RectTransform>("Canvas/Pad/Skin")->anchoredPosition = {350, 0};
    tw.PointerMove(510, 150);
    tw.Step();
    // Move and release share one frame: the remaining 290 pixels arrive as a drag before the up
    // event.
    tw.PointerUp(800, 150);
    tw.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "begin", "drag 350", "drag 10", "drag 290",
                                                "up", "end"}));
    EXPECT_EQ(over, (std::vector<std::string>{"Skin", "-", "-", "Skin", "-", "-", "-"}));
}

TEST_F(PointerEventsTest, EveryHandlerOnTheObjectRunsUnlessAnEarlierOneRemovedIt) {
    LoadOrFail(CanvasScene(Box("Pad", 100, 100, R"({"type": "Image"})")));
    engine::Object* pad = tw.Find("Canvas/Pad");
    std::vector<int> log;
    // More handlers than the dispatcher keeps without the heap.
    for (int id = 0; id < 7; ++id) {
        auto* t = pad->AddComponent<UiTestTally>();
        t->id = id;
        t->log = &log;
        // Both meddlers have two handlers after them, so each finds one to destroy and one to
        // disable.
        t->meddles = id == 1 || id == 4;
    }
    Tap(150, 150);
    // Handler 1 destroys 2 and disables 3, so 4 is next; it destroys 5 and disables 6, and nothing
    // is left to run.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 4}));
    std::vector<std::pair<int, bool>> left;
    // Disabled handlers are still on the object and are listed with their flag, while the
    // destroyed 2 and 5 are gone.
    for (UiTestTally* t : pad->GetComponents<UiTestTally>()) left.emplace_back(t->id, t->enabled());
    EXPECT_EQ(left, (std::vector<std::pair<int, bool>>{
                        {0, true}, {1, true}, {3, false}, {4, true}, {6, false}}));
}

TEST_F(PointerEventsTest, HandlersAddedOrRemovedBetweenEventsAreSeen) {
    // The dispatcher keeps the last object's list of handlers: it must follow the object.
    LoadOrFail(CanvasScene(Box("Pad", 100, 100, R"({"type": "Image"})") + "," +
                           Box("Other", 300, 100, R"({"type": "Image"})")));
    engine::Object* pad = tw.Find("Canvas/Pad");
    std::vector<int> log;
    // Sets the log before any tap can reach the new handler, and returns it so that a later step
    // can destroy it.
    auto add = [&](engine::Object* o, int id) {
        auto* t = o->AddComponent<UiTestTally>();
        t->id = id;
        t->log = &log;
        return t;
    };
    // Points to nothing once the third step has destroyed it, so no later step may use it.
    UiTestTally* first = add(pad, 0);
    add(tw.Find("Canvas/Other"), 9);
    struct Step {
        const char* what;
        std::function<void()> change;
        float x;
        std::vector<int> want;
    };
    // The steps build on each other and cannot be reordered: the last one expects 1 and 2 because
    // 0 was destroyed two steps earlier. The tap on Other in between makes the dispatcher switch
    // objects and come back.
    const std::vector<Step> steps = {
        {"one handler", [] {}, 150, {0}},
        {"a second one added", [&] { add(pad, 1); }, 150, {0, 1}},
        {"the first destroyed", [&] { engine::Destroy(first); }, 150, {1}},
        {"another object", [] {}, 350, {9}},
        {"back, with a third", [&] { add(pad, 2); }, 150, {1, 2}},
    };
    for (const Step& s : steps) {
        s.change();
        // A whole frame separates the change from the tap. Changes made while an event is being
        // handled are the previous test's concern.
        tw.Step();
        log.clear();
        Tap(s.x, 150);
        EXPECT_EQ(log, s.want) << s.what;
    }
}

TEST_F(PointerEventsTest, ButtonsCallAuthoredMethodsByName) {
    // The second and third calls name no component, so it has to be found through the method. The
    // null target loads without error and does nothing, which is why `hits` ends at 1 and not 2.
    LoadOrFail(
        CanvasScene(Box("Button", 100, 100, R"({"type": "Image"}, {"type": "Button", "onClick": [
            {"target": "Canvas/Target", "component": "UiTestCounter", "method": "Hit"},
            {"target": "Canvas/Target", "method": "SetValue", "argument": 2.5},
            {"target": "Canvas/Target", "method": "SetWord", "argument": "ship"},
            {"target": null, "method": "Hit"}]})") +
                    R"(, {"name": "Target", "components": [{"type": "UiTestCounter"}]})"));
    auto* button = tw.Get<engine::Button>("Canvas/Button");
    auto* target = tw.Get<UiTestCounter>("Canvas/Target");
    int codeCalls = 0;
    // Listeners added in code run after the authored calls, as "code" at the end of `order` shows.
    button->onClick.AddListener([&] {
        ++codeCalls;
        target->order.push_back("code");
    });
    Tap(150, 150);
    EXPECT_EQ(target->hits, 1);
    EXPECT_FLOAT_EQ(target->value, 2.5f);
    EXPECT_EQ(target->word, "ship");
    EXPECT_EQ(target->order, (std::vector<std::string>{"Hit", "SetValue", "code"}));
    EXPECT_EQ(codeCalls, 1);
    // Not interactable, by itself or by a group: input is caught, nothing runs.
    button->interactable = false;
    Tap(150, 150);
    // Switched back on, so that only the group on the canvas can stop the next tap.
    button->interactable = true;
    tw.Find("Canvas")->AddComponent<engine::CanvasGroup>()->interactable = false;
    Tap(150, 150);
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(codeCalls, 1);
}

TEST_F(PointerEventsTest, AButtonThatHidesItselfLetsTheNextTapThrough) {
    LoadOrFail(CanvasScene(
        Box("Under", 100, 100,
            R"({"type": "Image"}, {"type": "UiTestCounter"}, )" + ClickTo("Canvas/Under")) +
        "," +
        Box("Over", 100, 100,
            R"({"type": "Image"}, {"type": "UiTestCounter"}, )" +
                ClickTo("Canvas/Over", "HideSelf"))));
    // Two fingers in one frame: the second tap is hit-tested after the first one's click.
    tw.PointerDown(150, 150, 0);
    // Over comes later among the siblings and covers Under completely. All four inputs are queued
    // before a single step; testing both presses up front would give Over both of them and leave
    // Under at 0 hits.
    tw.PointerUp(150, 150, 0);
    tw.PointerDown(150, 150, 1);
    tw.PointerUp(150, 150, 1);
    tw.Step();
    EXPECT_FALSE(tw.Find("Canvas/Over")->activeSelf());
    EXPECT_EQ(tw.Get<UiTestCounter>("Canvas/Under")->hits, 1);
}

TEST_F(PointerEventsTest, BadCallsAreLoadErrors) {
    struct Case {
        const char* call;
        const char* error;
    };
    // Each call is pasted in as raw JSON, which lets the last case be a bare string instead of an
    // object. The error needs to match only part of the logged line.
    const Case cases[] = {
        {R"({"target": "Canvas/T", "component": "UiTestCounter", "method": "Nope"})",
         "UiTestCounter has no method \"Nope\""},
        {R"({"target": "Canvas/T", "component": "NoSuchType", "method": "Hit"})",
         "unknown component type \"NoSuchType\""},
        {R"({"target": "Canvas/Missing", "method": "Hit"})", "no object at path"},
        {R"({"target": "Canvas/T", "method": "Unheard"})", "has no component with"},
        {R"({"target": "Canvas/T"})", "a call needs a \"method\""},
        {R"({"target": 3, "method": "Hit"})", "\"target\" must be an object path"},
        {R"({"target": "Canvas/T", "method": "Hit", "extra": 1})", "unknown key \"extra\""},
        {R"("Hit")", "expected a call"},
    };
    for (const Case& c : cases) {
        // Every load here is meant to fail, so each case gets its own world instead of the
        // fixture's.
        testing_support::TestWorld local;
        // T follows B in the text, so a call may name an object that comes later in the scene: the
        // "Nope" case gets as far as T's component.
        const bool ok = local.Load(
            CanvasScene(R"({"name": "B", "components": [{"type": "Button", "onClick": [)" +
                        std::string(c.call) +
                        R"(]}]}, {"name": "T", "components": [{"type": "UiTestCounter"}]})"));
        EXPECT_FALSE(ok) << c.call;
        EXPECT_TRUE(local.LogContains(c.error)) << c.call;
        // The message must also name the place: object path, component, field and index of the
        // call.
        EXPECT_TRUE(local.LogContains("Canvas/B: Button.onClick[0]")) << c.call;
    }
}

TEST_F(PointerEventsTest, InputFieldsTakeTypingWhileFocused) {
    LoadOrFail(CanvasScene(Box("Field", 100, 100, R"({"type": "Image"}, {"type": "InputField",
            "characterLimit": 4, "contentType": "IntegerNumber",
            "textComponent": "Canvas/Field/Label", "placeholder": "Canvas/Field/Hint"})",
                               R"({"name": "Label", "components": [{"type": "Text"}]},
               {"name": "Hint", "components": [{"type": "Text", "text": "level"}]})") +
                           "," + Box("Elsewhere", 300, 100, R"({"type": "Image"})")));
    auto* field = tw.Get<engine::InputField>("Canvas/Field");
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    auto type = [&](const std::string& key) { tw.TapKey(key); };
    type("1");  // not focused yet: ignored
    EXPECT_EQ(field->text, "");
    Tap(150, 150);
    EXPECT_TRUE(field->isFocused());
    // The field takes integers and at most four characters, so "a" and "5" change nothing and
    // raise no onValueChanged.
    for (const char* k : {"1", "a", "2", "3", "4", "5"}) type(k);
    EXPECT_EQ(field->text, "1234");  // a letter is refused, the fifth digit is over the limit
    type("backspace");
    // Goes in as one piece of text but is judged by character: after "123" the minus is refused
    // and the 9 still gets in.
    engine::UISystem::Get()->TypeText("-9");  // a minus sign only at the start
    tw.Step();
    EXPECT_EQ(field->text, "1239");
    EXPECT_EQ(tw.Get<engine::Text>("Canvas/Field/Label")->text, "1239");
    EXPECT_FALSE(tw.Find("Canvas/Field/Hint")->activeSelf());
    type("return");
    EXPECT_FALSE(field->isFocused());
    // One entry for each accepted change. The refused "a", "5" and "-" are absent, and so is the
    // "1" typed before the field had focus.
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "123", "1234", "123", "1239"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"1239"}));
    // A press elsewhere ends the edit too.
    Tap(150, 150);
    // Elsewhere has an image but no handler, so a press that nobody handles is enough to take the
    // focus away.
    Tap(350, 150);
    EXPECT_FALSE(field->isFocused());
    // The second edit changed no text, yet its end is reported too.
    EXPECT_EQ(ends.size(), 2u);
    field->SetText("");
    tw.Step();
    EXPECT_TRUE(tw.Find("Canvas/Field/Hint")->activeSelf());
}

}  // namespace
