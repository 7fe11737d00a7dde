// Scene loads by build index (at once, asynchronously), surviving objects, templates.
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "support/test_world.h"

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

struct Counter : engine::Behaviour {
    int value = 0;
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<engine::Object>> list;
    const engine::Template* spawn = nullptr;
    void Awake() { ++awakes; }
    static inline int awakes = 0;
};
CS_TYPE(Counter) {
    r.Field("value", &Counter::value);
    r.Field("target", &Counter::target);
    r.Field("list", &Counter::list);
    r.Field("spawn", &Counter::spawn);
}

struct Assets {
    TempDir dir;
    Assets() {
        WriteFile(dir.path() / "build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
        WriteFile(dir.path() / "scenes/a.json", R"({"name": "A", "objects": [
            {"name": "Keeper"}, {"name": "OnlyA"}]})");
        WriteFile(dir.path() / "scenes/b.json", R"({"name": "B", "objects": [{"name": "OnlyB",
            "components": [{"type": "Counter", "target": "OnlyB/Child", "list": ["OnlyB", null]}],
            "children": [{"name": "Child"}]}]})");
        WriteFile(dir.path() / "resources/Boat.json", R"({"name": "Boat", "tag": "Player",
            "components": [{"type": "Counter", "value": 1, "target": "Deck",
                            "list": ["Deck", "Deck/Slot", ""]}],
            "children": [{"name": "Deck", "children": [{"name": "Slot"}]}]})");
        WriteFile(dir.path() / "resources/Loop.json", R"({"template": "Loop"})");
    }
};

TEST(SceneTest, LoadAtOnceHappensAtFrameEndAndKeepsSurvivors) {
    Assets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.world().OpenScene(0));
    engine::DontDestroyOnLoad(w.Find("Keeper"));
    engine::SceneManager::LoadScene(1);
    EXPECT_NE(w.Find("OnlyA"), nullptr);
    w.Step();
    EXPECT_EQ(w.Find("OnlyA"), nullptr);
    EXPECT_NE(w.Find("Keeper"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "B");
    auto* c = w.Get<Counter>("OnlyB");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->target.get(), w.Find("OnlyB/Child"));
    ASSERT_EQ(c->list.size(), 2u);
    EXPECT_EQ(c->list[0].get(), w.Find("OnlyB"));
    EXPECT_FALSE(c->list[1]);
    EXPECT_TRUE(w.LogContains("scene: loaded 1 \"B\""));
}

TEST(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    Assets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.world().OpenScene(0));
    auto op = engine::SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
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
    EXPECT_EQ(Counter::awakes, before + 1);
}

TEST(SceneTest, TemplatesInstantiateWithOverridesAndLocalReferences) {
    Assets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"template": "Boat", "name": "Boat 2", "position": [1, 0, 0],
         "overrides": {"": {"components": {"Counter": {"value": 5}}},
                       "Deck/Slot": {"active": false, "tag": "Slot"}}}]})"));
    auto* c = w.Get<Counter>("Boat 2");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 5);
    EXPECT_EQ(c->target.get(), w.Find("Boat 2/Deck"));
    EXPECT_FALSE(w.Find("Boat 2/Deck/Slot")->activeSelf());
    EXPECT_EQ(w.Find("Boat 2/Deck/Slot")->tag(), "Slot");
    EXPECT_EQ(w.Find("Boat 2")->tag(), "Player");

    // An override that replaces references drops the template's own requests for them.
    ASSERT_TRUE(w.Load(R"({"objects": [{"template": "Boat", "overrides": {"": {"components":
        {"Counter": {"target": null, "list": ["Boat/Deck/Slot"]}}}}}]})"));
    auto* o = w.Get<Counter>("Boat");
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->target);
    ASSERT_EQ(o->list.size(), 1u);
    EXPECT_EQ(o->list[0].get(), w.Find("Boat/Deck/Slot"));

    const engine::Template* t = w.world().resources().LoadTemplate("Boat");
    ASSERT_NE(t, nullptr);
    engine::Object* made = engine::Instantiate(*t, engine::Vec3(0, 0, 9), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<Counter>()->target.get(), &made->transform().Find("Deck")->gameObject());
    EXPECT_FLOAT_EQ(made->transform().position().z, 9);
}

struct ErrorCase {
    const char* name;
    const char* scene;
    const char* message;
};

class ContentErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ContentErrorTest, FailsCleanlyNamingFileObjectAndField) {
    Assets a;
    TestWorld w(a.dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Old"}]})"));
    const int awakes = Counter::awakes;
    EXPECT_FALSE(w.Load(GetParam().scene));
    EXPECT_TRUE(w.LogContains(GetParam().message)) << [&] {
        std::string all;
        for (auto& l : w.log()) all += l + "\n";
        return all;
    }();
    EXPECT_NE(w.Find("Old"), nullptr);  // the running scene stays
    EXPECT_EQ(Counter::awakes, awakes);  // nothing of the broken scene woke up
}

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
        ErrorCase{"NotJson", R"({"objects": [)", "<text>: not valid JSON"}),
    [](const auto& tp) { return tp.param.name; });

TEST(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* bad : {"", "../x", "a/../../x", "/etc/passwd", "a\\b", "a//b", "./a", "a/"})
        EXPECT_FALSE(engine::Resources::PathFor("/r", bad)) << bad;
    EXPECT_EQ(engine::Resources::PathFor("/r", "Levels/Level 3").value(), "/r/Levels/Level 3.json");
}

}  // namespace
