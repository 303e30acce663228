// The stand-in plug-ins as shell scripts over answer files, and the server's
// start.
#include "tests/serve/serve_fixture.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/run_program.h"

namespace serve_test {

void write_fake_plugin(const std::string& folder, const std::string& name,
                       const std::map<std::string, std::string>& answers) {
  std::string answer_folder = folder + "/." + name + "-answers";
  std::filesystem::create_directories(answer_folder);
  for (const auto& [mode, bytes] : answers) support::write_file(answer_folder + "/" + mode, bytes);
  // The folder paths are pasted in between single quotes, so they must hold none themselves. The
  // -s branch copies params.in before it writes status.out, so the copy is there once the answer
  // is.
  std::string script =
      "#!/bin/sh\n"
      "answers='" +
      answer_folder +
      "'\n"
      // A mode with a "MODE.wait" answer holds on until the test makes
      // "MODE.go".
      "[ -f \"$answers/$1.wait\" ] && while [ ! -f \"$answers/$1.go\" ]; do "
      "sleep 0.01; done\n"
      "case \"$1\" in\n"
      "  -n|-a|-p) cp \"$answers/$1\" data.out; printf DONE > status.out ;;\n"
      "  -s) cp params.in '" +
      folder + "/" + name +
      ".params'; cp \"$answers/$1\" status.out ;;\n"
      "  *) [ -f \"$answers/$1\" ] && cp \"$answers/$1\" status.out ;;\n"
      "esac\n";
  std::string path = folder + "/" + name;
  support::write_file(path, script);
  ::chmod(path.c_str(), 0755);
}

std::string steady(const std::string& progress) {
  const std::string field = "\"elapsed\": ";
  std::size_t at = progress.rfind(field);
  if (at == std::string::npos) return progress;
  // For example, "elapsed": 12, becomes "elapsed": E, and digits that run to the end of the text
  // leave an empty tail.
  std::size_t digits = at + field.size(), end = progress.find_first_not_of("0123456789", digits);
  return progress.substr(0, digits) + "E" +
         progress.substr(end == std::string::npos ? progress.size() : end);
}

std::string and_steps(const std::vector<std::pair<std::string, std::string>>& steps) {
  std::string out = ", \"steps\": [";
  // Texts go in unescaped, so a quote in one must arrive already escaped. No steps give an empty
  // list.
  for (std::size_t i = 0; i < steps.size(); ++i)
    out += std::string(i ? ", " : "") + "{\"class\": \"" + steps[i].first + "\", \"text\": \"" +
           steps[i].second + "\"}";
  return out + "]}\n";
}

std::string token_in(const std::string& page) {
  const std::string field = "name=\"token\" value=\"";
  std::size_t at = page.find(field);
  if (at == std::string::npos) return "";
  at += field.size();
  return page.substr(at, page.find('"', at) - at);
}

int run_number(const httplib::Result& answer) {
  if (!answer || answer->status != 303) return 0;
  std::string location = answer->get_header_value("Location");
  // rfind from 0 matches only at the front, making this a prefix test; "/runs/12" gives 12.
  return location.rfind("/runs/", 0) == 0 ? std::stoi(location.substr(6)) : 0;
}

void ServeTest::start(bool own_plugins) {
  std::filesystem::create_directories(plugin_folder());
  std::vector<std::string> arguments = {"--tasks", tasks_folder(), "--out", output_folder()};
  if (own_plugins) arguments.insert(arguments.end(), {"--plugins", plugin_folder()});
  server = std::make_unique<ServeProcess>(PROGRAM_CLIPHOST, arguments, home.path());
  ASSERT_TRUE(server->listening()) << server->output() << server->errors();
}

httplib::Client ServeTest::client() const {
  httplib::Client client("127.0.0.1", server->port());
  client.set_read_timeout(60, 0);
  return client;
}

std::string ServeTest::token(const std::string& page_path) {
  httplib::Result page = client().Get(page_path.c_str());
  return page ? token_in(page->body) : "";
}

httplib::Result ServeTest::post(const std::string& path, const httplib::Params& fields) {
  return client().Post(path.c_str(), fields);
}

std::string ServeTest::wait_for_run(int id) {
  std::string path = "/runs/" + std::to_string(id) + "/progress";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string last;
  while (std::chrono::steady_clock::now() < deadline) {
    httplib::Result answer = client().Get(path.c_str());
    if (!answer) return "";
    last = steady(answer->body);
    // The quoted field is matched whole, so "done" in a step's text or in "pages_done" does not
    // end the wait.
    for (const char* over : {"done", "failed", "cancelled"})
      if (last.find(std::string("\"state\": \"") + over + "\"") != std::string::npos) return last;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // At the deadline the unfinished answer is returned, so a caller's comparison shows how far the
  // run got.
  return last;
}

void ServeTest::TearDown() {
  if (!server || !server->listening()) return;
  EXPECT_EQ(server->stop(), 0);
  EXPECT_EQ(server->errors(), "");
  std::string output = server->output();
  // The search starts before the final newline, so it finds the one that ends the line before;
  // with none, npos + 1 is 0 and the whole output is compared.
  EXPECT_EQ(output.substr(output.rfind('\n', output.size() - 2) + 1), "cliphost: stopped\n");
}

}  // namespace serve_test
