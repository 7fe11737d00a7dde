// The content check: clean on the shipped assets and on a small fixture, and each rule caught
// on a copy of that fixture broken in one place.
#include "app/content_check.h"

#include "app/nav_bake.h"
#include "engine/kits/nav_mesh.h"

#include "support/test_world.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TempDir;

// The fixture itself is never edited. Tests that break content first copy the whole folder to a
// temporary one, so they do not affect each other.
const std::string kFixture = std::string(CS_TESTDATA_DIR) + "/content";

// Puts one problem on each line. An empty list gives "", so comparing with "" means "no problems",
// and a failed comparison prints the whole list.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

/// A copy of the fixture with one file edited.
struct Broken {
    TempDir dir;
    Broken(const std::string& file, const std::function<void(json&)>& edit) {
        // The whole tree is copied, not just the edited file, because the rules compare files with
        // each other, such as the level count in the scene with the templates under resources.
        fs::copy(kFixture, dir.path(), fs::copy_options::recursive);
        const fs::path p = dir.path() / file;
        json j;
        {
            // The reader lives in its own block so that the file is closed before it is opened
            // again for writing.
            std::ifstream in(p);
            j = json::parse(in);
        }
        edit(j);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the check reads it.
        std::ofstream(p) << j.dump(1);
    }
};

// Returns a reference into the document, so assignments change the level. It relies on
// LevelSettings being the first component of the template's root.
json& Settings(json& level) { return level["components"][0]; }
// Looks at direct children only and takes the first with that name, so a deeper object needs
// nested calls: Plastic/P3 is Child(Child(l, "Plastic"), "P3"). Adding to a children array may
// move its elements, so look a child up again after a push_back.
json& Child(json& o, const std::string& name) {
    for (json& c : o["children"])
        if (c["name"] == name) return c;
    // Throwing makes the test fail when the fixture no longer has the object, instead of letting
    // an edit go nowhere.
    throw std::runtime_error("no child " + name);
}

TEST(ContentCheckTest, ShippedAssetsAndTheFixtureAreClean) {
    EXPECT_EQ(Joined(app::CheckContent(CS_ASSETS_DIR)), "");
    EXPECT_EQ(Joined(app::CheckContent(kFixture)), "");
}

TEST(ContentCheckTest, EachRuleNamesTheFileAndTheObject) {
    // Paths are relative to the assets folder. They name the file to edit and also start the
    // expected message, since a problem line begins with the file it blames.
    const std::string L1 = "resources/Levels/Level 1.json", L2 = "resources/Levels/Level 2.json",
                      S = "scenes/level.json";
    struct Case {
        const char* rule;
        std::string file;
        // Gets the root of the parsed file and changes it in place; Broken writes the result back.
        std::function<void(json&)> edit;
        std::string expected;  // after "<assets dir>/"
    };
    // The second level's registry starts with two entries, Plastic/P0 at index 0. An entry pushed
    // by a case therefore lands at index 2, which is where trashes[2] in the messages comes from.
    const std::vector<Case> cases = {
        {"registry entry that is not trash", L2,
         [](json& l) { Settings(l)["trashes"].push_back("ChangerMagnet"); },
         L2 + ": ChangerMagnet: LevelSettings.trashes[2] is not a trash object"},
        {"registry entry that is a group of plastic variants", L2,
         [](json& l) {
             // Adds a RandomTrash group under Plastic that holds a copy of P0. The original P0
             // stays where it is and stays registered, so the group is the only new thing to
             // complain about in the registry.
             Child(l, "Plastic")["children"].push_back(
                 {{"name", "Group"},
                  {"position", {0, 0.2, 20}},
                  {"components", {{{"type", "RandomTrash"}}}},
                  {"children", {Child(Child(l, "Plastic"), "P0")}}});
             // The copied piece still has the position it had under Plastic. Zero puts it at the
             // group's own origin instead of adding that old offset to the group's position.
             Child(Child(Child(l, "Plastic"), "Group"), "P0")["position"] = {0, 0, 0};
             // Registry entries are paths of names below the level's root, joined with slashes.
             Settings(l)["trashes"].push_back("Plastic/Group");
         },
         L2 + ": Plastic/Group: LevelSettings.trashes[2] is not a trash object but a RandomTrash "
              "group: register the piece itself"},
        {"registry entry that repeats", L2,
         [](json& l) { Settings(l)["trashes"].push_back("Plastic/P0"); },
         L2 + ": Plastic/P0: LevelSettings.trashes[2] repeats trashes[0]"},
        {"trash left out of the registry", L2,
         [](json& l) { Settings(l)["trashes"] = json::array({"Plastic/P0"}); },
         L2 + ": Metal/M0: trash not in LevelSettings.trashes"},
        {"levelCount beyond the templates", S,
         [](json& s) { s["objects"][0]["components"][0]["levelCount"] = 3; },
         S + ": Spawner: LevelSpawnManager.levelCount is 3 but there is no template \"Levels/Level 3\""},
        {"template never played", S,
         [](json& s) {
             // Level 2 has to drop out of both places that can name it: a count of 1 covers Level
             // 1 alone, and the emptied tutorial list no longer refers to any level.
             s["objects"][0]["components"][0]["levelCount"] = 1;
             s["objects"][0]["components"][0]["tutorialLevels"] = json::array();
         },
         S + ": Spawner: template \"Levels/Level 2\" is never played"},
        {"tutorial number outside the templates", S,
         [](json& s) { s["objects"][0]["components"][0]["tutorialLevels"].push_back(7); },
         S + ": Spawner: LevelSpawnManager.tutorialLevels holds 7"},
        {"tool without its tag", S,
         [](json& s) { Child(s["objects"][1], "Saw").erase("tag"); },
         S + ": Boat/Saw: collider of ShipManager.saw needs tag \"Player\" and layer 7"},
        {"tool on the wrong layer", S,
         [](json& s) { Child(s["objects"][1], "Magnet")["layer"] = 7; },
         S + ": Boat/Magnet: collider of ShipManager.magnet needs tag \"Player\" and layer 6"},
        {"ship amount the trash does not need", L2,
         [](json& l) { Settings(l)["shipAmount"] = "one"; },
         L2 + ": <root>: LevelSettings.shipAmount is \"one\" but the trash needs 2 ship types "
              "(Collect, Magnet)"},
        {"changer station for a ship no trash needs", L2,
         [](json& l) { Child(l, "ChangerMagnet")["components"][1]["shipType"] = "Saw"; },
         L2 + ": ChangerMagnet: the changer station offers the Saw ship, which no trash of the "
              "level needs"},
        {"panel without a button for an offered ship", S,
         [](json& s) {
             // The changer panel is found by name among the scene's objects, then loses its second
             // button, the Magnet one. The edit is in the scene, but the message names Level 2,
             // because that level offers the ship.
             for (json& o : s["objects"])
                 if (o["name"] == "Changer") Child(o, "Two")["children"].erase(1);
         },
         L2 + ": <root>: the ship changer panel for \"two\" has no button for the Magnet ship"},
        {"hint whose trigger cannot happen", L1,
         [](json& l) {
             // The first level has no ship changer, so adding the trigger is enough to break the
             // rule.
             l["children"].push_back({{"name", "Hint"},
                                      {"components", {{{"type", "ShipChangeTutorlalTrigger"}}}}});
         },
         L1 + ": Hint: ShipChangeTutorlalTrigger shows the ship hint, but the level has no ship changer"},
        {"ship hint on the second level without a changer", L2,
         [](json& l) { Child(l, "ChangerMagnet")["active"] = false; },
         L2 + ": <root>: the ship hint shows at the start of this level, which has no ship changer"},
        {"trash out of reach", L1,
         [](json& l) { Child(Child(l, "Plastic"), "P3")["position"] = {200, 0.2, 30}; },
         L1 + ": Plastic/P3: cannot be reached from the boat's start"},
        {"trash behind an island", L1,
         [](json& l) {
             // The island is a strip from x -30 to 30 and z 25 to 27, reaching across the full
             // width of the water. Trash beyond it, such as P5, is cut off from the boat without
             // being moved. The canal must stay the level's first child for this edit to find it.
             l["children"][0]["components"][0]["islands"] = {{{"from", {-30, 25}}, {"to", {30, 27}}}};
         },
         L1 + ": Plastic/P5: cannot be reached from the boat's start"},
        {"station the boat cannot get into", L2,
         [](json& l) { Child(l, "MetalSell")["position"] = {-60, 0, -12}; },
         L2 + ": MetalSell: the boat cannot get into it from its start"},
        {"enum number that is no value", L2,
         [](json& l) { Settings(l)["shipAmount"] = 5; },
         L2 + ": Level 2: LevelSettings.shipAmount: number 5 is none of the values"},
        {"trash that no station buys", L2,
         [](json& l) { Child(l, "MetalSell")["active"] = false; },
         L2 + ": <root>: 1 metal cannot be sold: no active MetalSell"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one edit from adding problems to the next.
        Broken b(c.file, c.edit);
        const std::string all = Joined(app::CheckContent(b.dir.str()));
        // Searches the whole list, because one edit may break several rules at once. The expected
        // text may also be just the start of a problem line.
        EXPECT_NE(all.find(b.dir.str() + "/" + c.expected), std::string::npos)
            << c.rule << ":\n" << all;
    }
}

// Every piece of the game is met somewhere in the shipped content, not only in tests.
TEST(ContentCheckTest, EveryPieceIsPlacedInTheShippedContent) {
    // The files are joined as raw text and not parsed, so a type counts as placed wherever it
    // appears, whether or not its object is active.
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(CS_ASSETS_DIR))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    for (const char* type : {"ShipChangeTutorlalTrigger", "RandomTrash", "CameraFollow", "ImageFadeIn",
                             "DisableOnRelease", "RandomGenerator", "SettingsScript"})
        EXPECT_NE(all.find(std::string("\"type\": \"") + type + "\""), std::string::npos) << type;
}

// Every file under resources is read: settings assets, styles and templates no level names.
TEST(ContentCheckTest, EveryContentFileIsRead) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;  // after "<assets dir>/resources/"
    };
    // The files are given as raw text because a parsed JSON object could not hold the same key
    // twice. Values such as 1e38 and 3e38 still fit in a float, whose limit is about 3.4e38, so it
    // takes a range rule to reject them, not an overflow. Messages that end in "is " leave the
    // printed number open.
    const Case cases[] = {
        {"SettingsData.json", R"({"asset": "SettingsData", "otherSettings": {"fadeTime": "slow"}})",
         "SettingsData.json: <root>: otherSettings.fadeTime: expected a number"},
        {"UI/TextStyles.json", R"({"asset": "TextSettingsData", "t1": {"outlin": true}})",
         "UI/TextStyles.json: <root>: t1.outlin: unknown field"},
        {"Trash/Twice.json", R"({"name": "Twice", "layer": 1, "layer": 2})",
         "Trash/Twice.json: layer: key appears twice in one object"},
        {"Trash/Slash.json", R"({"name": "Bottle/Cap"})", "Trash/Slash.json: Bottle/Cap: name: a name may not hold"},
        {"Trash/Huge.json", R"({"name": "Huge", "scale": 1e38})", "Trash/Huge.json: Huge: scale: scale must be within"},
        {"Trash/Wide.json", R"({"name": "Wide", "components": [{"type": "BoxCollider", "size": [1, 1, 3e38]}]})",
         "Trash/Wide.json: Wide: BoxCollider.size[2] is "},
        {"Trash/Ball.json", R"({"name": "Ball", "components": [{"type": "SphereCollider", "radius": -1}]})",
         "Trash/Ball.json: Ball: SphereCollider.radius is -1.000000, must be within 0..10000 m"},
        {"Trash/Heavy.json", R"({"name": "Heavy", "components": [{"type": "Rigidbody", "mass": 1e38}]})",
         "Trash/Heavy.json: Heavy: Rigidbody.mass is "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::copy(kFixture, dir.path(), fs::copy_options::recursive);
        // The folder may not exist in the fixture yet; when it does, this call changes nothing.
        fs::create_directories((dir.path() / "resources" / c.file).parent_path());
        // Adds a new file or replaces the fixture's own one of that name.
        testing_support::WriteFile(dir.path() / "resources" / c.file, c.text);
        const std::string all = Joined(app::CheckContent(dir.str()));
        EXPECT_NE(all.find(dir.str() + "/resources/" + c.expected), std::string::npos) << c.file << ":\n" << all;
    }
}

// A level file that is there but cannot be read is a problem, not a silent skip.
TEST(ContentCheckTest, UnreadableLevelTemplateIsReported) {
    // The two texts fail at different stages: the first is cut short and does not parse, while the
    // second is valid JSON whose root is an array instead of an object.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"name\": \"Level 1\", \"children\": [", "not valid JSON"},
        {"[1, 2]", "not an object template"},
    };
    for (const auto& [text, expected] : cases) {
        TempDir dir;
        fs::copy(kFixture, dir.path(), fs::copy_options::recursive);
        // Replaces a template that the scene's level count covers, so the problem concerns a level
        // the game would play.
        testing_support::WriteFile(dir.path() / "resources/Levels/Level 1.json", text);
        const std::string all = Joined(app::CheckContent(dir.str()));
        EXPECT_NE(all.find("Levels/Level 1.json: " + std::string(expected)), std::string::npos)
            << text << ":\n" << all;
    }
}

// Baked navigation meshes: the bake stores one per level and prunes the rest; once content
// keeps them, a canal changed without baking again is reported.
TEST(ContentCheckTest, BakedNavigationMeshesAreStoredPrunedAndChecked) {
    if (!engine::NavMesh::SupportsBaked()) GTEST_SKIP() << "this backend keeps no baked meshes";
    TempDir dir;
    fs::copy(kFixture, dir.path(), fs::copy_options::recursive);
    // Stands for a mesh left by an earlier bake. No level uses it, so the bake has to delete it.
    const fs::path stale = dir.path() / "navmesh/0000000000000000.nav";
    testing_support::WriteFile(stale, "old");
    std::vector<std::string> lines;
    // Stops the test on failure, since the steps below read the folder that the bake fills.
    ASSERT_TRUE(app::BakeNavMeshes(dir.str(), lines)) << Joined(lines);
    EXPECT_FALSE(fs::exists(stale));
    int meshes = 0;
    // The comparison is a bool, so each .nav file adds 1 and anything else adds 0.
    for (const auto& e : fs::directory_iterator(dir.path() / "navmesh"))
        meshes += e.path().extension() == ".nav";
    EXPECT_EQ(meshes, 1) << "both fixture levels have one canal, so they share a mesh";
    EXPECT_EQ(Joined(app::CheckContent(dir.str())), "");
    // Cleared so that the comparison below sees the second bake's output alone.
    lines.clear();
    ASSERT_TRUE(app::BakeNavMeshes(dir.str(), lines));
    EXPECT_EQ(Joined(lines), "") << "a second bake rewrites nothing";

    // A damaged mesh, then a canal moved since the bake.
    for (const auto& e : fs::directory_iterator(dir.path() / "navmesh"))
        testing_support::WriteFile(e.path(), "CSNV damaged");
    // The file keeps its name but not its content, so the check has to compare the stored mesh
    // with a newly built one, not merely see that a file is there.
    EXPECT_NE(Joined(app::CheckContent(dir.str())).find("differs from a fresh build"),
              std::string::npos);
    const fs::path level = dir.path() / "resources/Levels/Level 1.json";
    json j;
    {
        std::ifstream in(level);
        j = json::parse(in);
    }
    // Moves the far x edge of the first water area by 1 in Level 1 only. Its canal no longer
    // matches the one that was baked, while Level 2 keeps the old shape.
    j["children"][0]["components"][0]["water"][0]["to"][0] =
        j["children"][0]["components"][0]["water"][0]["to"][0].get<double>() + 1;
    std::ofstream(level) << j.dump(1);
    const std::string all = Joined(app::CheckContent(dir.str()));
    // The canal object's name is taken from the level itself. The damaged mesh is still in place,
    // so other problems may be listed beside this one.
    EXPECT_NE(all.find("Level 1.json: " + j["children"][0]["name"].get<std::string>() +
                       ": no baked navigation mesh"),
              std::string::npos)
        << all;
}

TEST(ContentCheckTest, ProgramExitsZeroWhenCleanOneWithTheListTwoForBadUsage) {
    const auto run = [](const std::string& args) {
        // The output is thrown away because this test is about the exit code alone.
        const std::string cmd = std::string(CS_GAME_EXE) + " content " + args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        // A run ended by a signal gives -1, which equals none of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Without --assets the program falls back on its own default folder, which has to be clean
    // too.
    EXPECT_EQ(run("check"), 0);
    EXPECT_EQ(run("check --assets " + kFixture), 0);
    // Without an active MetalSell the level's metal cannot be sold, one of the broken cases above,
    // so the run ends with 1.
    Broken b("resources/Levels/Level 2.json", [](json& l) { Child(l, "MetalSell")["active"] = false; });
    EXPECT_EQ(run("check --assets " + b.dir.str()), 1);
    // A folder that does not exist counts as bad usage and gives 2, which keeps it apart from
    // content that was read and found broken.
    EXPECT_EQ(run("check --assets " + b.dir.str() + "/missing"), 2);
    EXPECT_EQ(run("check --bogus"), 2);
    EXPECT_EQ(run("inspect"), 2);
}

}  // namespace
