// Scene loads by build index (at once, asynchronously), surviving objects, templates.
#include "engine/core/scene.h"

#include "engine/core/json_reader.h"
#include "engine/core/reflect.h"

#include "support/test_world.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

// Test component with a number, a reference, a list of references and a template, so that scene
// text can exercise each kind of field.
struct Counter : engine::Behaviour {
    int value = 0;
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<engine::Object>> list;
    const engine::Template* spawn = nullptr;
    void Awake() { ++awakes; }
    // Counts the wakes of all Counters in the whole test program and is never reset. Tests
    // therefore compare it with a value read earlier, not with a fixed number.
    static inline int awakes = 0;
};
// These names are the keys a scene may use, and any other key, such as "valu", makes the load
// fail. The awakes counter is left out since it is not content.
CS_TYPE(Counter) {
    CS_FIELD(value);
    CS_FIELD(target);
    CS_FIELD(list);
    CS_FIELD(spawn);
}

// Content folder on disk, written anew for each test that declares one. The member dir is built
// before the constructor body writes into it.
struct Assets {
    TempDir dir;
    Assets() {
        // The position in this list is the build index: 0 opens scene A and 1 opens scene B.
        WriteFile(dir.path() / "build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
        WriteFile(dir.path() / "scenes/a.json", R"({"name": "A", "objects": [
            {"name": "Keeper"}, {"name": "OnlyA"}]})");
        // The target names a child of the very object that holds the component, so it can be
        // resolved only once the children exist. The null in the list has to stay as an empty
        // entry, not vanish.
        WriteFile(dir.path() / "scenes/b.json", R"({"name": "B", "objects": [{"name": "OnlyB",
            "components": [{"type": "Counter", "target": "OnlyB/Child", "list": ["OnlyB", null]}],
            "children": [{"name": "Child"}]}]})");
        // Paths inside a template start below its own root: "Deck", not "Boat/Deck". They keep
        // working when an instance gets another name.
        WriteFile(dir.path() / "resources/Boat.json", R"({"name": "Boat", "tag": "Player",
            "components": [{"type": "Counter", "value": 1, "target": "Deck",
                            "list": ["Deck", "Deck/Slot", ""]}],
            "children": [{"name": "Deck", "children": [{"name": "Slot"}]}]})");
        // A template that contains itself would expand without end, so the loader's nesting limit
        // has to stop it.
        WriteFile(dir.path() / "resources/Loop.json", R"({"template": "Loop"})");
        // Each holds two of the next: 2^21 objects if nothing stops it.
        for (int i = 0; i < 20; ++i)
            WriteFile(dir.path() / ("resources/Fan" + std::to_string(i) + ".json"),
                      R"({"children": [{"template": "Fan)" + std::to_string(i + 1) +
                          R"("}, {"template": "Fan)" + std::to_string(i + 1) + R"("}]})");
        // The leaf ends the chain after 20 doublings. The nesting is only 21 templates deep, so
        // the limit on the number of objects has to catch this case, not the one on depth.
        WriteFile(dir.path() / "resources/Fan20.json", R"({"name": "Leaf"})");
        // The number is valid JSON syntax but lies beyond the range of a double.
        WriteFile(dir.path() / "resources/Huge.json", R"({"name": "H", "position": [1e400, 0, 0]})");
    }
};

/// `levels` objects, each the only child of the one before.
std::string NestedChildren(int levels) {
    // Opens all levels first and then closes them. For one level the result is {"objects":
    // [{"name": "N", "children": []}]}.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s + "]}";
}

TEST(SceneTest, LoadAtOnceHappensAtFrameEndAndKeepsSurvivors) {
    Assets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.world().OpenScene(0));
    engine::DontDestroyOnLoad(w.Find("Keeper"));
    // LoadScene only asks for the change. The old scene is still complete on the next line and is
    // replaced during the following step.
    engine::SceneManager::LoadScene(1);
    EXPECT_NE(w.Find("OnlyA"), nullptr);
    w.Step();
    EXPECT_EQ(w.Find("OnlyA"), nullptr);
    EXPECT_NE(w.Find("Keeper"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "B");
    auto* c = w.Get<Counter>("OnlyB");
    ASSERT_NE(c, nullptr);
    // The reference must point at the child in the newly loaded scene, found by its path from the
    // root.
    EXPECT_EQ(c->target.get(), w.Find("OnlyB/Child"));
    ASSERT_EQ(c->list.size(), 2u);
    EXPECT_EQ(c->list[0].get(), w.Find("OnlyB"));
    EXPECT_FALSE(c->list[1]);
    EXPECT_TRUE(w.LogContains("scene: loaded 1 \"B\""));
}

// A scene file's parse is kept between loads of it (every level change loads the level
// again); whatever changes in its text must be read.
TEST(SceneTest, AReloadedSceneFileIsReadAgainWheneverItsTextChanged) {
    TempDir dir;
    TestWorld w;
    const std::string file = (dir.path() / "s.json").string();
    // One row is one version of the file: its text, whether it loads, and the root names expected
    // afterwards.
    struct Load {
        const char* text;
        bool loads;
        std::vector<std::string> roots;
    };
    // The order of the rows matters, as each is loaded over the one before. The second repeats the
    // first unchanged. The third has the same length with one letter changed, so comparing sizes
    // would miss it. After the broken text, a good one must load again, with no trace of the
    // failure.
    const Load loads[] = {
        {R"({"objects": [{"name": "A"}]})", true, {"A"}},
        {R"({"objects": [{"name": "A"}]})", true, {"A"}},
        {R"({"objects": [{"name": "B"}]})", true, {"B"}},  // same length, other text
        {R"({"objects": [{"name": "B"}, {"name": "C"}]})", true, {"B", "C"}},
        {R"({"objects": [{"name": )", false, {}},
        {R"({"objects": [{"name": "B"}]})", true, {"B"}},  // a text parsed before
        {"", false, {}},
    };
    // All rows are written to the same path, since a kept parse could only be reused wrongly for a
    // file that was loaded before.
    for (const Load& l : loads) {
        SCOPED_TRACE(l.text);
        WriteFile(file, l.text);
        ASSERT_EQ(w.world().OpenSceneFile(file), l.loads);
        if (!l.loads) continue;
        std::vector<std::string> roots;
        for (auto& r : w.world().activeScene()->roots()) roots.push_back(r->name());
        EXPECT_EQ(roots, l.roots);
    }
}

TEST(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    Assets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.world().OpenScene(0));
    auto op = engine::SceneManager::LoadSceneAsync(1);
    // Set before the first step, so that the load cannot activate in the meantime.
    op->allowSceneActivation = false;
    // Several frames pass to show that the load stays at 0.9 however long it waits, with the old
    // scene in place and the new objects not yet findable.
    w.Step(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(w.Find("OnlyA"), nullptr);
    EXPECT_EQ(w.Find("OnlyB"), nullptr);
    const int before = Counter::awakes;
    EXPECT_EQ(before, Counter::awakes);  // staged objects are not woken
    op->allowSceneActivation = true;
    w.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(w.Find("OnlyA"), nullptr);
    EXPECT_NE(w.Find("OnlyB"), nullptr);
    // Scene B holds one Counter, which wakes during activation. Had it woken while staged, it
    // would already be counted in `before` and the number would not rise now.
    EXPECT_EQ(Counter::awakes, before + 1);
}

TEST(SceneTest, TemplatesInstantiateWithOverridesAndLocalReferences) {
    Assets a;
    TestWorld w(a.dir.str());
    // Keys under "overrides" are paths from the template's root: "" is the root itself and
    // "Deck/Slot" a grandchild. Under "components" come the type and then its fields. The
    // "comment" key is accepted and has no effect checked here.
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"template": "Boat", "name": "Boat 2", "position": [1, 0, 0], "comment": "for authors",
         "overrides": {"": {"components": {"Counter": {"value": 5}}},
                       "Deck/Slot": {"active": false, "tag": "Slot"}}}]})"));
    auto* c = w.Get<Counter>("Boat 2");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 5);
    // The template's own "Deck" is resolved inside this instance, although its root is now called
    // "Boat 2".
    EXPECT_EQ(c->target.get(), w.Find("Boat 2/Deck"));
    EXPECT_FALSE(w.Find("Boat 2/Deck/Slot")->activeSelf());
    EXPECT_EQ(w.Find("Boat 2/Deck/Slot")->tag(), "Slot");
    // The root's tag was not overridden, so the template's value stays.
    EXPECT_EQ(w.Find("Boat 2")->tag(), "Player");

    // An override that replaces references drops the template's own requests for them.
    ASSERT_TRUE(w.Load(R"({"objects": [{"template": "Boat", "overrides": {"": {"components":
        {"Counter": {"target": null, "list": ["Boat/Deck/Slot"]}}}}}]})"));
    auto* o = w.Get<Counter>("Boat");
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->target);
    // The override replaces the list as a whole: one entry remains, not the template's three or
    // four together. Its path is a scene path that starts at "Boat", unlike the paths written in
    // the template file.
    ASSERT_EQ(o->list.size(), 1u);
    EXPECT_EQ(o->list[0].get(), w.Find("Boat/Deck/Slot"));

    const engine::Template* t = w.world().resources().LoadTemplate("Boat");
    ASSERT_NE(t, nullptr);
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    engine::Object* made = engine::Instantiate(*t, engine::Vec3(0, 0, 9), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    // The loaded scene already holds another Boat with a Deck, so the reference must be resolved
    // within the new copy and not by a search of the scene.
    EXPECT_EQ(made->GetComponent<Counter>()->target.get(), &made->transform().Find("Deck")->gameObject());
    EXPECT_FLOAT_EQ(made->transform().position().z, 9);
}

// Enough siblings that the loader looks them up by name through its index.
TEST(SceneTest, ReferencesAmongManySiblingsFindTheFirstOfEachName) {
    Assets a;
    TestWorld w(a.dir.str());
    // The first child is "C7" with a leaf, and the loop puts number i at index i + 1. The names
    // run from C0 to C37, then i = 38 and 39 give C0 and C1 once more. So C7 is at 0 and 8, and C1
    // at 2 and 40.
    std::string kids = R"({"name": "C7", "children": [{"name": "Leaf"}]})";
    for (int i = 0; i < 40; ++i) kids += R"(, {"name": "C)" + std::to_string(i % 38) + R"("})";
    // The first Twin has no Inner, so the path resolves only if the search goes on to the second
    // root of that name. "Many/C7/" checks that a trailing slash still gives the object itself.
    const std::string scene = R"({"objects": [{"name": "Twin"}, {"name": "Twin", "children": [{"name": "Inner"}]},
        {"name": "Many", "children": [)" + kids + R"(], "components": [{"type": "Counter",
         "list": ["Many/C3", "Many/C37", "Many/C1", "Many/C7/Leaf", "Twin/Inner", "Many/C7/"]}]}]})";
    ASSERT_TRUE(w.Load(scene));
    const engine::Object* many = w.Find("Many");
    ASSERT_NE(many, nullptr);
    // Children are picked by position, because a duplicated name could not tell which of the two
    // was found.
    auto child = [&](size_t i) { return many->children()[i].get(); };
    const auto& list = w.Get<Counter>("Many")->list;
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].get(), child(4));  // "C3" is the 5th child (after "C7")
    EXPECT_EQ(list[1].get(), child(38));
    EXPECT_EQ(list[2].get(), child(2));  // "C1" twice: the first
    EXPECT_EQ(list[3].get(), child(0)->children()[0].get());  // "C7" twice: the first, with the leaf
    EXPECT_EQ(list[4].get(), w.Find("Twin/Inner"));  // the second root of the name holds it
    EXPECT_EQ(list[5].get(), child(0));

    // The loop's names stop at C37, so C38 is missing. One unresolved reference fails the whole
    // load.
    EXPECT_FALSE(w.Load(R"({"objects": [{"name": "Many", "children": [)" + kids +
                        R"(], "components": [{"type": "Counter", "target": "Many/C38"}]}]})"));
    EXPECT_TRUE(w.LogContains("no object at path \"Many/C38\""));
}

// One broken scene and the piece of log text it must produce. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct ErrorCase {
    const char* name;
    std::string scene;
    const char* message;
};

class ContentErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Loads a good scene first, so that each case can show that a failed load leaves the running scene
// and the wake count untouched.
TEST_P(ContentErrorTest, FailsCleanlyNamingFileObjectAndField) {
    Assets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Old"}]})"));
    const int awakes = Counter::awakes;
    EXPECT_FALSE(w.Load(GetParam().scene));
    // The lambda joins the whole log for the failure message. It runs only when the expectation
    // fails, because the streamed part is not evaluated otherwise.
    EXPECT_TRUE(w.LogContains(GetParam().message)) << [&] {
        std::string all;
        for (auto& l : w.log()) all += l + "\n";
        return all;
    }();
    EXPECT_NE(w.Find("Old"), nullptr);  // the running scene stays
    EXPECT_EQ(Counter::awakes, awakes);  // nothing of the broken scene woke up
}

// Most messages name the source, the object's path and the field, as in "A/B: Counter.valu".
// Numbers beyond a double and duplicate keys are named by their place in the JSON instead, such as
// objects[0].layer. The number cases test separate limits: 3000000000 exceeds an int, 1e39 exceeds
// a float, 1e400 exceeds a double, and 1e38 fits a float but breaks the scale's own range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                  "<text>: A: components[0]: unknown component type \"Nope\""},
        ErrorCase{"UnknownField", R"({"objects": [{"name": "A", "children": [{"name": "B",
                   "components": [{"type": "Counter", "valu": 1}]}]}]})",
                  "<text>: A/B: Counter.valu: unknown field"},
        ErrorCase{"WrongType", R"({"objects": [{"name": "A", "components": [
                   {"type": "Counter", "value": "x"}]}]})",
                  "<text>: A: Counter.value: expected a whole number"},
        ErrorCase{"Overflow", R"({"objects": [{"name": "A", "components": [
                   {"type": "Counter", "value": 3000000000}]}]})",
                  "<text>: A: Counter.value: number out of range"},
        ErrorCase{"BadPath", R"({"objects": [{"name": "A", "components": [
                   {"type": "Counter", "target": "A/Missing"}]}]})",
                  "<text>: A: Counter.target: no object at path \"A/Missing\""},
        ErrorCase{"MissingTemplate", R"({"objects": [{"template": "Nope"}]})",
                  "template: no template \"Nope\""},
        ErrorCase{"EscapingTemplate", R"({"objects": [{"template": "../build"}]})",
                  "would leave the resources folder"},
        ErrorCase{"SelfTemplate", R"({"objects": [{"template": "Loop"}]})", "nest too deep"},
        ErrorCase{"TemplateField", R"({"objects": [{"template": "Boat",
                   "overrides": {"Deck": {"components": {"Counter": {"value": 1}}}}}]})",
                  "Boat/Deck: Counter: no component of this type to override"},
        ErrorCase{"NoTypeName", R"({"objects": [{"name": "A", "components": [{"value": 1}]}]})",
                  "<text>: A: components[0]: a component needs a \"type\""},
        ErrorCase{"BadLayer", R"({"objects": [{"name": "A", "layer": 40}]})",
                  "<text>: A: layer: layer must be 0..31"},
        ErrorCase{"CommentNotText", R"({"objects": [{"name": "A", "comment": 3}]})",
                  "<text>: A: comment: expected a string"},
        ErrorCase{"NotJson", R"({"objects": [)", "<text>: not valid JSON"},
        ErrorCase{"NumberBeyondDouble", R"({"objects": [{"name": "A", "components": [
                   {"type": "Counter", "value": 1e400}]}]})",
                  "<text>: objects[0].components[0].value: number out of range (1e400)"},
        ErrorCase{"NumberBeyondFloat", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
                  "<text>: A: position: number out of range"},
        ErrorCase{"ScaleBeyondFloat", R"({"objects": [{"name": "A", "scale": -1e39}]})",
                  "<text>: A: scale: number out of range"},
        ErrorCase{"DuplicateKey", R"({"objects": [{"name": "A", "layer": 1, "layer": 2}]})",
                  "<text>: objects[0].layer: key appears twice in one object"},
        ErrorCase{"EnumNumberOutOfRange", R"({"objects": [{"name": "A", "components": [
                   {"type": "Image", "fillMethod": 5}]}]})",
                  "<text>: A: Image.fillMethod: number 5 is none of the values: 0 (\"Horizontal\")"},
        ErrorCase{"NegativeEnumNumber", R"({"objects": [{"name": "A", "components": [
                   {"type": "Image", "fillMethod": -1}]}]})",
                  "Image.fillMethod: number -1 is none of the values"},
        ErrorCase{"NameWithSlash", R"({"objects": [{"name": "A/B"}]})",
                  "name: a name may not hold \"/\""},
        ErrorCase{"NameWithNul", R"({"objects": [{"name": "A\u0000B"}]})",
                  "name: a name may not hold \"/\""},
        ErrorCase{"ScaleTooLarge", R"({"objects": [{"name": "A", "scale": [1, 1e38, 1]}]})",
                  "<text>: A: scale: scale must be within -10000..10000"},
        ErrorCase{"DeepChildren", NestedChildren(10000),
                  ".children[0].children[0]: nests deeper than 128 levels"},
        ErrorCase{"TemplateFanOut", R"({"objects": [{"template": "Fan0"}]})",
                  "this load would create more than 250000 objects"},
        ErrorCase{"NumberBeyondDoubleInATemplate", R"({"objects": [{"template": "Huge"}]})",
                  "Huge.json: position[0]: number out of range (1e400)"}),
    [](const auto& tp) { return tp.param.name; });

TEST(ContentFileTest, FilesThatAreNotContentAreRefusedWithoutReadingThem) {
    TempDir dir;
    const std::string fifo = (dir.path() / "pipe.json").string();
    // Nothing ever writes to this pipe, so a plain open for reading would block and hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = (dir.path() / "big.json").string();
    // The padding is white space inside valid JSON, so nothing but the size can refuse the file.
    // The brackets and key add 15 bytes to the limit itself.
    WriteFile(big, R"({"objects": [)" + std::string(engine::Content::kMaxContentFileBytes, ' ') + "]}");
    struct Case {
        std::string path;
        std::string message;
    };
    // The cases cover a device, a pipe, a folder, an oversized file and a missing one. The size in
    // the message is the limit, 16 times 1024 times 1024 bytes.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {fifo, fifo + ": not a regular file"},
        {dir.str(), dir.str() + ": not a regular file"},
        {big, big + ": file is larger than 16777216 bytes"},
        {dir.str() + "/none.json", "none.json: cannot open file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        nlohmann::json j;
        std::string error;
        EXPECT_FALSE(engine::Content::ReadJsonFile(c.path, j, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Besides paths that climb or start at the root, the list refuses backslashes, empty parts, "."
// parts and a trailing slash.
TEST(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* bad : {"", "../x", "a/../../x", "/etc/passwd", "a\\b", "a//b", "./a", "a/"})
        EXPECT_FALSE(engine::Resources::PathFor("/r", bad)) << bad;
    // Slashes between parts and spaces are allowed, and the extension is added by PathFor.
    EXPECT_EQ(engine::Resources::PathFor("/r", "Levels/Level 3").value(), "/r/Levels/Level 3.json");
}

}  // namespace
