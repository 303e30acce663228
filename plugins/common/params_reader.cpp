// The params.in reader: pieces of 199 characters, the previous-line rule, and the
// per-kind rules a plug-in configures.
#include "plugins/common/params_reader.h"

#include <cerrno>
#include <cstdlib>

#include "platform/textfile.h"

namespace plugin {
namespace {

// Strips every trailing CR and LF, so "Name\r\r\n" becomes "Name" and a line of nothing but line
// ends becomes empty.
void strip_line_end(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

bool starts_with(std::string_view line, std::string_view start) {
  return line.size() >= start.size() && line.compare(0, start.size(), start) == 0;
}

// The states start at numbers[1], so box i takes numbers[i + 1]. "CHECKBOX 5 0 1 x 0" yields 5, 0,
// 1: box 0 becomes false, box 1 true, and the others keep their values. Writing the bound as i + 1
// < size also keeps an empty list from wrapping around. A null box skips its state.
void set_boxes(const std::string& header, const std::vector<bool*>& boxes) {
  std::vector<int> numbers = protocol::header_numbers(header);
  // numbers[0] is the count; the states follow.
  for (std::size_t i = 0; i + 1 < numbers.size() && i < boxes.size(); ++i) {
    if (boxes[i]) *boxes[i] = numbers[i + 1] != 0;
  }
}

// params.in lines as the reader sees them: pieces of at most 199 characters with their
// line ends stripped. A line end that comes right after a full piece ends that piece, so
// a line of exactly 199 characters stays one line (no empty piece after it).
class LineReader {
 public:
  explicit LineReader(std::FILE* stream) : reader_(stream) {}

  // Returns false only at the end of the input; `line` is then left as it was.
  bool next(std::string& line) {
    std::string piece = std::move(carried_);
    carried_.clear();
    std::string rest;
    // A carried character counts towards the limit: with one carried, at most 198 more are read,
    // so the piece never exceeds 199.
    if (reader_.read_piece(rest, params_line_limit - piece.size())) piece += rest;
    // A blank line still holds its line end here, so an empty piece means the end of the input,
    // not an empty value.
    if (piece.empty()) return false;
    if (piece.size() == params_line_limit && piece.back() != '\n') {
      // Look one character ahead: a line end closes this piece, anything else starts
      // the next one.
      std::string following;
      // For 398 characters and a line end, the first look-ahead carries character 200 into the
      // second piece, while the second one drops the line end. Without this, an empty piece would
      // follow and become the previous line of the label.
      if (reader_.read_piece(following, 1) && following != "\n") carried_ = std::move(following);
    }
    strip_line_end(piece);
    line = std::move(piece);
    return true;
  }

 private:
  platform::TextReader reader_;
  std::string carried_;
};

}  // namespace

ParamsReader& ParamsReader::text(std::string label, std::string* value) {
  // The rule keeps the raw pointer, so the target must outlive every read made with this reader.
  // If the label occurs again, the later value wins.
  line_rules_.push_back([label = std::move(label), value](const std::string& previous,
                                                          bool has_previous,
                                                          const std::string& line) {
    if (has_previous && value && line == label) *value = previous;
  });
  return *this;
}

ParamsReader& ParamsReader::number(std::string label, int* value) {
  line_rules_.push_back([label = std::move(label), value](const std::string& previous,
                                                          bool has_previous,
                                                          const std::string& line) {
    // Parsing goes into a local, so a line such as "wide" leaves the setting alone, while "
    // -42px" stores -42.
    std::size_t position = 0;
    int number = 0;
    if (has_previous && value && line == label &&
        protocol::leading_number(previous, position, number)) {
      *value = number;
    }
  });
  return *this;
}

ParamsReader& ParamsReader::choice(std::string first_choice, int* selected) {
  line_rules_.push_back(
      [first_choice = std::move(first_choice), selected](
          const std::string& previous, bool has_previous, const std::string& line) {
        if (!has_previous || !selected || line != first_choice) return;
        std::vector<int> numbers = protocol::header_numbers(previous);
        // "DROPDOWN 6 3" gives 6 and 3, so 3 is stored. The index is not checked against the
        // number of choices; that is left to the caller.
        if (numbers.size() >= 2) *selected = numbers[1];
      });
  return *this;
}

ParamsReader& ParamsReader::checkbox_by_header(std::string header_start, std::vector<bool*> boxes) {
  line_rules_.push_back([header_start = std::move(header_start), boxes = std::move(boxes)](
                            const std::string&, bool, const std::string& line) {
    // The header itself is the matched line, so no previous line is needed. An empty start would
    // match every line, hence the check.
    if (!header_start.empty() && starts_with(line, header_start)) set_boxes(line, boxes);
  });
  return *this;
}

ParamsReader& ParamsReader::checkbox_by_caption(std::string first_caption,
                                                std::vector<bool*> boxes) {
  line_rules_.push_back(
      [first_caption = std::move(first_caption), boxes = std::move(boxes)](
          const std::string& previous, bool has_previous, const std::string& line) {
        if (has_previous && line == first_caption) set_boxes(previous, boxes);
      });
  return *this;
}

ParamsReader& ParamsReader::text_area(std::vector<std::string>* lines, std::size_t max_lines) {
  text_areas_.emplace_back(lines, max_lines);
  return *this;
}

bool ParamsReader::read(const std::string& path) const {
  platform::File file = platform::open_file(path, "rb");
  if (!file) return false;
  read(file.get());
  return true;
}

void ParamsReader::read(std::FILE* stream) const {
  LineReader reader(stream);
  std::string previous;
  // Kept apart from `previous` because an empty previous line is a valid value, while a label on
  // the very first line has none.
  bool has_previous = false;
  std::string line;
  while (reader.next(line)) {
    for (const auto& rule : line_rules_) rule(previous, has_previous, line);
    if (starts_with(line, "TEXTAREA") && !text_areas_.empty()) {
      std::vector<int> numbers = protocol::header_numbers(line);
      // Widened before subtracting, so the smallest int cannot overflow. A count of 3 gives 2 text
      // lines; 1, 0 or a negative count gives none, yet the targets are still cleared.
      long long text_lines = numbers.empty() ? 0 : static_cast<long long>(numbers.front()) - 1;
      for (const auto& [target, max_lines] : text_areas_) {
        if (target) target->clear();
      }
      // The count is tested before reading; the other way round, one line after the text would be
      // swallowed.
      for (long long i = 0; i < text_lines && reader.next(line); ++i) {
        for (const auto& [target, max_lines] : text_areas_) {
          if (target && target->size() < max_lines) target->push_back(line);
        }
      }
    }
    // After a text area this is its last text line, so a label right after it sees that line as
    // its value.
    previous = line;
    has_previous = true;
  }
}

}  // namespace plugin
