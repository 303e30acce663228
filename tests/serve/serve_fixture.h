// Shared pieces of the cliphost serve tests: a temporary home with tasks,
// output and plug-in folders, the server started over it, a client, and
// stand-in plug-ins.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/serve/serve_process.h"
#include "tests/support/temp_dir.h"

namespace serve_test {

// A stand-in plug-in `folder`/`name`: for each mode the exact bytes it leaves,
// in data.out for -n, -a and -p (with status.out "DONE"), in status.out for the
// others. Its -s run also keeps a copy of the params.in it was given as
// `name`.params. A mode given a "MODE.wait" answer waits until the file
// `folder`/.`name`-answers/MODE.go exists.
void write_fake_plugin(const std::string& folder, const std::string& name,
                       const std::map<std::string, std::string>& answers);

// A run's progress answer with its elapsed seconds written "E", so whole
// answers compare.
std::string steady(const std::string& progress);
// The live counts of a run that fetched nothing (or whose counts are not fed),
// after the state and progress text.
inline const std::string no_counts =
    ", \"round\": 0, \"pages_done\": 0, \"pages_failed\": 0, \"pages_total\": 0, \"bytes\": 0, "
    "\"bytes_total\": 0, \"elapsed\": E";
// The live counts left by a task whose first round fetched one page.
inline const std::string one_page_counts =
    ", \"round\": 0, \"pages_done\": 1, \"pages_failed\": 0, \"pages_total\": 1, \"bytes\": 0, "
    "\"bytes_total\": 0, \"elapsed\": E";
// The end of a progress answer: the steps the run page lists, each {class, text} with
// the text as JSON writes it.
std::string and_steps(const std::vector<std::pair<std::string, std::string>>& steps);

// The token of the server's pages, taken from a page's hidden field.
std::string token_in(const std::string& page);
// The number of the run a post started (its answer a 303 to /runs/N), or 0.
int run_number(const httplib::Result& answer);

class ServeTest : public testing::Test {
 protected:
  std::string tasks_folder() const { return home.file("tasks"); }
  std::string output_folder() const { return home.file("out"); }
  std::string plugin_folder() const { return home.file("plugins"); }

  // cliphost serve over the temporary folders; with `own_plugins` the plug-ins
  // are those of plugin_folder(), otherwise the kit's beside cliphost.
  void start(bool own_plugins);
  httplib::Client client() const;
  std::string token(const std::string& page = "/plugins/fake");  // from a form page
  // Posts form fields (url-encoded); the answer.
  httplib::Result post(const std::string& path, const httplib::Params& fields);
  // Polls a run's progress until it is over (at most 60 seconds); its last
  // answer, steady.
  std::string wait_for_run(int id);
  // A server that was started stops cleanly on SIGTERM, with nothing on
  // standard error.
  void TearDown() override;

  support::TempDir home;
  std::unique_ptr<ServeProcess> server;
};

}  // namespace serve_test
