// The stage graph of game/machine.h against the run: the graph itself hangs
// together, and every replay script, stepped here stage by stage, takes only
// its edges and, all scripts together, every one of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/machine.h"
#include "hosts/headless/headless_host.h"
#include "pc/fatal_error.h"
#include "pc/pc.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"

namespace game {
namespace {

constexpr Stage kStages[] = {Stage::StartUp,    Stage::NewGame,     Stage::GenerateBoard,
                             Stage::PlayLoop,   Stage::SelectGroup, Stage::RemoveGroup,
                             Stage::RoundCheck, Stage::Redraw,      Stage::BonusRound,
                             Stage::GameOver,   Stage::Mixup,       Stage::Quit};

using Edge = std::pair<Stage, Stage>;

std::set<Stage> ReachedFrom(Stage first) {
  std::set<Stage> reached{first};
  std::vector<Stage> queue{first};
  while (!queue.empty()) {
    const Stage from = queue.back();
    queue.pop_back();
    for (Stage to : kStages) {
      if (HandsOnTo(from, to) && reached.insert(to).second) queue.push_back(to);
    }
  }
  return reached;
}

TEST(StageGraphTest, StartUpReachesEveryStageAndNoneIsADeadEnd) {
  EXPECT_EQ(ReachedFrom(Stage::StartUp).size(), std::size(kStages));
  for (Stage stage : kStages) {
    if (stage == Stage::Quit) continue;
    EXPECT_TRUE(ReachedFrom(stage).contains(Stage::PlayLoop))
        << StageName(stage) << " never gets back to the play loop";
  }
  for (Stage to : kStages) EXPECT_FALSE(HandsOnTo(Stage::Quit, to)) << StageName(to);
}

// The run of one script on the real data, each step checked against the
// graph; its screenshots are left out, so nothing is written.
void StepThroughScript(const std::filesystem::path& path, std::set<Edge>& taken) {
  std::ifstream in(path);
  replay::ParseResult parsed = replay::ParseScript(in);
  ASSERT_FALSE(parsed.error) << path;
  std::erase_if(parsed.script.commands, [](const replay::Command& command) {
    return command.kind == replay::Command::Kind::kShot;
  });

  hosts::headless::HeadlessHost host(parsed.script.start_hundredths);
  pc::Pc pc(host, KWAD_DATA_DIR);
  auto run = std::make_unique<Run>(pc);  // large tables: on the heap
  std::ostringstream out, err;
  replay::ScriptDriver driver(std::move(parsed.script), *run, path.filename().string(), out, err);
  host.set_driver(&driver);

  Stage stage = Stage::StartUp;
  try {
    while (stage != Stage::Quit && !pc.closing()) {
      const Stage next = Step(*run, stage);
      EXPECT_TRUE(HandsOnTo(stage, next)) << StageName(stage) << " -> " << StageName(next);
      taken.insert({stage, next});
      stage = next;
    }
  } catch (const pc::FatalError&) {
    ADD_FAILURE() << "a fatal error";
  }
}

// Scripts that take data files away end in a fatal error; those the tool
// cannot read never start.
bool RunsToTheEnd(const std::filesystem::path& path) {
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::istringstream lines(text);
  return text.find("# test: delete") == std::string::npos && !replay::ParseScript(lines).error;
}

TEST(StageGraphTest, ReplaysStepAlongTheEdgesAndTakeThemAll) {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(KWAD_REPLAY_DIR)) {
    if (entry.path().extension() == ".script" && RunsToTheEnd(entry.path())) {
      scripts.push_back(entry.path());
    }
  }
  std::ranges::sort(scripts);
  ASSERT_FALSE(scripts.empty());

  std::set<Edge> taken;
  for (const std::filesystem::path& script : scripts) {
    SCOPED_TRACE(script.filename().string());
    StepThroughScript(script, taken);
  }
  for (Stage from : kStages) {
    for (Stage to : kStages) {
      if (HandsOnTo(from, to)) {
        EXPECT_TRUE(taken.contains({from, to}))
            << "no replay goes from " << StageName(from) << " to " << StageName(to);
      }
    }
  }
}

}  // namespace
}  // namespace game
