// A task of a home page plug-in (software catalogue, maker news) played as the host plays
// it: params.in from the form's "Options" boxes and "Output Format" radio, -s for the fixed
// page, the fetched page put in place, -r0.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/host_form.h"
#include "tests/support/plugin_task.h"

namespace support {

// What the user chooses in a home page form; the form's own defaults.
struct HomepageChoices {
  int add_date = 0;
  int add_time = 0;
  int include_title = 1;
  int format = 0;
};

class HomepageTask : public PluginTask {
 public:
  // `request`: the status.out -s writes (bytes on disk); `page_file`: where the fetched
  // page goes.
  HomepageTask(std::string program, std::string request, std::string page_file)
      : PluginTask(program),
        program_(std::move(program)),
        request_(std::move(request)),
        page_file_(std::move(page_file)) {}

  // params.in as the host writes it back from the plug-in's form.
  std::string params_in(const HomepageChoices& choices) const {
    return FilledForm(program_)
        .numbers("Options", {choices.add_date, choices.add_time, choices.include_title})
        .numbers("Output Format", {choices.format})
        .params_in();
  }

  // One task: params.in, -s (its request checked), the fetch of `page`, then -r0.
  RunResult run_task(const HomepageChoices& choices, const std::string& page) const {
    put("params.in", params_in(choices));
    run("-s");
    EXPECT_EQ(file("status.out"), request_);
    put(page_file_, page);
    return run("-r0");
  }

 private:
  std::string program_;
  std::string request_;
  std::string page_file_;
};

}  // namespace support
