// The HotSync manager's state checks and the waits on it, over a scripted fake manager.
#include "conduit/syncreg/hotsync_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fake manager: running or not, its sync status, and how many checks a request
// takes before it is carried out (-1: never).
struct FakeManager {
  // The defaults describe a running, idle manager that obeys a request at the next check; tests
  // assign {} to return to them.
  bool running = true;
  int32_t sync_result = 0;
  uint32_t sync_status = 0;
  int checks_until_done = 0;
  // Set by a request and cleared once a check has carried it out.
  bool pending = false;
  bool wanted_running = true;
  std::vector<std::string> events;
  unsigned waited = 0;
};
// Global because HotSyncApi holds plain function pointers, which cannot carry an object along.
FakeManager fake;

int32_t fake_check() {
  fake.events.push_back("check");
  // The counter is compared before it drops, and only while a request is pending. With 2, the
  // checks after the request see 2, 1 and 0, so the third one changes the state. A negative count
  // never gets that far.
  if (fake.pending && fake.checks_until_done >= 0 && fake.checks_until_done-- == 0) {
    fake.running = fake.wanted_running;
    fake.pending = false;
  }
  return fake.running ? 0 : -1;
}
int32_t fake_sync_status(uint32_t* status) {
  *status = fake.sync_status;
  return fake.sync_result;
}
// Only records the request; the state itself changes later, inside fake_check.
int32_t fake_set_app_status(int32_t status, uint32_t flags) {
  fake.events.push_back("set " + std::to_string(status) + " " + std::to_string(flags));
  fake.pending = true;
  fake.wanted_running = status == 1;
  return 0;
}
// Adds up the time instead of sleeping, so the thirty-second cases finish at once.
void fake_wait(unsigned milliseconds) {
  fake.events.push_back("wait " + std::to_string(milliseconds));
  fake.waited += milliseconds;
}

// The library member stays empty, as the code under test calls only through these pointers.
syncreg::HotSyncApi fake_api() {
  syncreg::HotSyncApi api;
  api.check_api_status = fake_check;
  api.get_sync_status = fake_sync_status;
  api.set_app_status = fake_set_app_status;
  api.wait = fake_wait;
  return api;
}

TEST(HotSyncWaits, StopAsksThenChecksUntilClosed) {
  fake = {};
  fake.checks_until_done = 2;  // closes on the third check after the request
  syncreg::stop_hotsync(fake_api());
  // The first check comes before the request and does not use up the counter. No wait follows the
  // last check, because the wanted state ends the loop.
  EXPECT_EQ(fake.events, (std::vector<std::string>{"check", "set 0 0", "check", "wait 500", "check",
                                                   "wait 500", "check"}));
  EXPECT_FALSE(fake.running);
}

TEST(HotSyncWaits, StartAsksThenChecksUntilRunning) {
  fake = {};
  fake.running = false;
  // Two checks follow the request: the first sees 1 and the second sees 0, with one wait between
  // them.
  fake.checks_until_done = 1;
  syncreg::start_hotsync(fake_api());
  EXPECT_EQ(fake.events,
            (std::vector<std::string>{"check", "set 1 0", "check", "wait 500", "check"}));
  EXPECT_TRUE(fake.running);
}

TEST(HotSyncWaits, ManagerThatNeverAnswersIsWaitedForThirtySeconds) {
  for (bool stopping : {true, false}) {
    SCOPED_TRACE(stopping ? "stop" : "start");
    fake = {};
    fake.running = stopping;
    fake.checks_until_done = -1;
    stopping ? syncreg::stop_hotsync(fake_api()) : syncreg::start_hotsync(fake_api());
    // 60 waits of 500 ms make 30000, including one after the last check.
    EXPECT_EQ(fake.waited, 30000u);
    EXPECT_EQ(fake.events.size(), 2u + 60u * 2u);  // first check, request, 60 checks and waits
    EXPECT_EQ(fake.running, stopping);
  }
}

TEST(HotSyncWaits, NothingToDoWhenAlreadyInTheWantedState) {
  fake = {};
  fake.running = false;
  syncreg::stop_hotsync(fake_api());
  fake.running = true;
  syncreg::start_hotsync(fake_api());
  // One check for each call, and neither a request nor a wait.
  EXPECT_EQ(fake.events, (std::vector<std::string>{"check", "check"}));
}

TEST(HotSyncState, MissingEntryPoints) {
  fake = {};
  syncreg::HotSyncApi api = fake_api();
  api.check_api_status = nullptr;
  EXPECT_FALSE(syncreg::hotsync_running(api));
  api.get_sync_status = nullptr;
  EXPECT_TRUE(syncreg::hotsync_busy(api));
  // Without HsSetAppStatus the waits still run, and end as soon as the state is right.
  api = fake_api();
  api.set_app_status = nullptr;
  fake.running = false;
  syncreg::start_hotsync(api);
  // No request was ever made, so the fake stays stopped and all 60 waits are used.
  EXPECT_EQ(fake.waited, 30000u);
}

TEST(HotSyncState, BusyUnlessTheStatusIsReadAsIdle) {
  struct BusyCase {
    int32_t result;
    uint32_t status;
    bool busy;
  };
  for (const BusyCase& c :
       {BusyCase{0, 0, false}, BusyCase{0, 1, true}, BusyCase{-1, 0, true}, BusyCase{5, 0, true}}) {
    fake = {};
    fake.sync_result = c.result;
    fake.sync_status = c.status;
    EXPECT_EQ(syncreg::hotsync_busy(fake_api()), c.busy) << c.result << " " << c.status;
  }
}

}  // namespace
