// canalsweep: plays the game, runs it headless, and hosts the tool sub-commands.
#include "app/content_check.h"
#include "app/content_map.h"
#include "app/nav_bake.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/save_tool.h"
#include "engine/core/log.h"
#include "engine/platform/quit_signals.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

// Sub-commands are picked off before option parsing, and the two-word forms come ahead of plain
// "content", which would otherwise swallow them. They receive the arguments shifted by one, so
// their argv[0] is the sub-command's first word. Bad options print the usage to stderr and exit
// with 2, while asking for help prints it to stdout and exits with 0.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "save") return app::RunSaveTool(argc - 1, argv + 1);
    if (args.size() > 1 && args[0] == "content" && args[1] == "map")
        return app::RunContentMap(argc - 1, argv + 1, std::cout, std::cerr);
    if (args.size() > 1 && args[0] == "content" && args[1] == "bake")
        return app::RunNavBake(argc - 1, argv + 1, std::cout, std::cerr);
    if (!args.empty() && args[0] == "content") return app::RunContentCheck(argc - 1, argv + 1);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "canalsweep: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    // A level name that matches none of these three leaves the log level as it was.
    if (options->logLevel == "debug") engine::Log::SetLevel(engine::LogLevel::Debug);
    if (options->logLevel == "warning") engine::Log::SetLevel(engine::LogLevel::Warning);
    if (options->logLevel == "error") engine::Log::SetLevel(engine::LogLevel::Error);
    // Before SDL starts: its own handlers would turn these signals into window quit events.
    engine::InstallQuitSignals();
    if (options->headless) return app::RunHeadless(*options);
    return app::RunWindowed(*options);
}
