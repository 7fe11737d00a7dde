// Frame tasks and delayed calls under game and real time.
#include "engine/core/reflect.h"
#include "engine/core/time.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

// Filled by the tasks and by Ping, and cleared in SetUp, since it outlives each test.
std::vector<std::string> gLog;

struct Host : engine::Behaviour {
    void Ping() { gLog.push_back("ping@" + std::to_string(engine::Time::frameCount())); }
    engine::Task Child() {
        gLog.push_back("child");
        co_await engine::NextFrame();
        gLog.push_back("child done");
    }
    engine::Task Steps() {
        gLog.push_back("first");  // runs at once
        co_await engine::NextFrame();
        gLog.push_back("second");
        co_await Child();
        gLog.push_back("after child");
    }
    // The real-time wait begins only after the game-time wait has ended, so the two delays add up.
    engine::Task Waits(double game, double real) {
        co_await engine::WaitSeconds(game);
        gLog.push_back("game");
        co_await engine::WaitRealtime(real);
        gLog.push_back("real");
    }
    engine::Task RealOnly(double real) {
        co_await engine::WaitRealtime(real);
        gLog.push_back("real");
    }
    // Logs once per resumption, so the number of ticks tells how many times the task ran.
    engine::Task Forever() {
        for (;;) {
            gLog.push_back("tick");
            co_await engine::NextFrame();
        }
    }
};
// Registering the method under a name is what lets Invoke find "Ping" from a string.
CS_TYPE(Host) { r.Method("Ping", &Host::Ping); }

class TaskTest : public ::testing::Test {
protected:
    // One frame runs before the test body, so tasks start on a host that is already awake and
    // updating.
    void SetUp() override {
        gLog.clear();
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "H", "components": [{"type": "Host"}]}]})"));
        w.Step();
        host = w.Get<Host>("H");
    }
    testing_support::TestWorld w;
    Host* host = nullptr;
};

// Child runs up to its first wait in the frame that reaches it, and when it ends, Steps goes on in
// that same frame.
TEST_F(TaskTest, FirstStepRunsAtOnceAndNestedTasksRunInline) {
    host->StartCoroutine(host->Steps());
    EXPECT_EQ(gLog, (std::vector<std::string>{"first"}));
    w.Step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"first", "second", "child"}));
    w.Step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"first", "second", "child", "child done", "after child"}));
}

TEST_F(TaskTest, TimeScaleZeroStopsGameWaitsButNotRealWaits) {
    engine::Time::SetTimeScale(0);
    host->StartCoroutine(host->RealOnly(0.5));
    host->StartCoroutine(host->Waits(0.1, 0.1));
    // A full real second passes while game time stands still. Waits is held at its first wait, so
    // only RealOnly logs.
    w.StepSeconds(1.0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"real"}));
    engine::Time::SetTimeScale(1);
    w.StepSeconds(0.5);
    EXPECT_EQ(gLog, (std::vector<std::string>{"real", "game", "real"}));
}

TEST_F(TaskTest, DeactivationAndDestructionEndTasks) {
    host->StartCoroutine(host->Forever());
    w.Step(2);
    // One tick at the start and one for each of the two frames.
    EXPECT_EQ(gLog.size(), 3u);
    w.Find("H")->SetActive(false);
    w.Find("H")->SetActive(true);  // reactivation does not bring the task back
    w.Step(3);
    EXPECT_EQ(gLog.size(), 3u);
    host->StartCoroutine(host->Forever());
    engine::Destroy(w.Find("H"));
    w.Step(3);
    // The restarted task ticked once at once, giving 4, and the destruction ended it before a
    // second tick.
    EXPECT_EQ(gLog.size(), 4u);
}

TEST_F(TaskTest, StopCoroutineEndsOnlyThatTask) {
    const engine::TaskId a = host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->RealOnly(0.05));
    host->StopCoroutine(a);
    // Five frames last about 0.083 s, enough for the wait of 0.05 s, while the stopped task keeps
    // its single tick.
    w.Step(5);
    EXPECT_EQ(gLog, (std::vector<std::string>{"tick", "real"}));
}

TEST_F(TaskTest, DelayedCallsUseGameTime) {
    host->Invoke("Ping", 0.1f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    engine::Time::SetTimeScale(0);
    w.StepSeconds(1);
    EXPECT_TRUE(gLog.empty());
    engine::Time::SetTimeScale(1);
    w.Step(5);  // 0.083 s
    EXPECT_TRUE(gLog.empty());
    // Seven frames in all make about 0.117 s, past the delay of 0.1 s. The second spent at time
    // scale 0 did not count.
    w.Step(2);
    ASSERT_EQ(gLog.size(), 1u);
    host->Invoke("Ping", 0.05f);
    host->CancelInvoke("Ping");
    w.Step(10);
    EXPECT_EQ(gLog.size(), 1u);
    w.ClearLog();
    // An unknown name is reported in the world's log, which was cleared just before so that the
    // message must come from this call.
    host->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(w.LogContains("has no method \"NoSuchMethod\""));
}

}  // namespace
