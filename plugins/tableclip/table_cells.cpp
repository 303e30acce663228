// The cell state machine: leading blanks, quoted, unquoted, and skipping the rest of a
// quoted cell after a line break inside it (only a multi-line cell's first line is kept).
#include "plugins/tableclip/table_cells.h"

#include "plugins/tableclip/character_width.h"

namespace tableclip {
namespace {

constexpr int end_of_text = -1;

enum class CellState { not_started, leading_blanks, quoted, unquoted, skipping };

bool is_line_end(int character) { return character == '\r' || character == '\n'; }

class CellWriter {
 public:
  CellWriter(std::string_view csv, const CellOptions& options, std::string& script)
      : csv_(csv), options_(options), script_(script) {}

  TableMeasure run() {
    start_row();
    for (int character = read(); character != end_of_text; character = read()) handle(character);
    // A cell still open at the end of the text is closed as at a row end.
    if (state_ != CellState::not_started) {
      script_ += "\"\n";
      ++measure_.row_count;
    }
    return measure_;
  }

 private:
  int read() {
    if (next_ >= csv_.size()) return end_of_text;
    return static_cast<unsigned char>(csv_[next_++]);
  }

  void start_row() {
    script_ += '\t';
    column_ = 0;
    start_cell();
  }

  void start_cell() {
    state_ = CellState::not_started;
    cell_width_ = 0;
  }

  void end_cell() {
    script_ += "\" ";
    ++column_;
    start_cell();
  }

  void end_row() {
    script_ += "\"\n";
    ++measure_.row_count;
    start_row();
  }

  void write_measured(int character) {
    script_ += static_cast<char>(character);
    cell_width_ += character_width(static_cast<unsigned char>(character));
    measure_.widths.note_cell_width(column_, cell_width_);
  }

  void handle(int character) {
    switch (state_) {
      case CellState::not_started:
        return handle_not_started(character);
      case CellState::leading_blanks:
        return handle_leading_blanks(character);
      case CellState::quoted:
        return handle_quoted(character);
      case CellState::unquoted:
        return handle_unquoted(character);
      case CellState::skipping:
        return handle_skipping(character);
    }
  }

  void handle_not_started(int character) {
    if (options_.skip_empty_rows && column_ == 0 && is_line_end(character)) return;
    if (options_.row_numbers && column_ == 0)
      script_ += "\"<$FONT=1>" + std::to_string(measure_.row_count + 1) + "</$FONT>\" ";
    script_ += '"';
    cell_start_ = script_.size();
    state_ = CellState::leading_blanks;
    handle_leading_blanks(character);
  }

  void handle_leading_blanks(int character) {
    if (is_line_end(character)) return end_row();
    if (character == ',') return end_cell();
    if (character == '"') {
      state_ = CellState::quoted;
      script_.resize(cell_start_);  // the blanks before the opening quote are dropped
      return;
    }
    if (character == ' ' || character == '\t') {
      script_ += static_cast<char>(character);
      return;
    }
    write_measured(character);
    state_ = CellState::unquoted;
  }

  void handle_quoted(int character) {
    if (character == '"') {
      int next = read();
      if (next == '"') {
        script_ += "\"\"";  // the folio compiler reads a doubled quote as one
      } else if (is_line_end(next)) {
        end_row();
      } else if (next == ',') {
        end_cell();
      }
      // Anything else after the quote is dropped and the cell stays quoted.
      return;
    }
    if (is_line_end(character)) {
      state_ = CellState::skipping;
      return;
    }
    write_measured(character);
  }

  void handle_unquoted(int character) {
    if (character == ',') return end_cell();
    if (is_line_end(character)) return end_row();
    write_measured(character);
  }

  void handle_skipping(int character) {
    if (character != '"') return;
    int next = read();
    if (is_line_end(next)) return end_row();
    if (next == ',') return end_cell();
  }

  std::string_view csv_;
  std::size_t next_ = 0;
  const CellOptions& options_;
  std::string& script_;
  TableMeasure measure_;
  CellState state_ = CellState::not_started;
  std::int64_t column_ = 0;
  Pixels cell_width_ = 0;
  std::size_t cell_start_ = 0;  // script position just after the cell's opening quote
};

}  // namespace

TableMeasure write_table_rows(std::string_view csv, const CellOptions& options,
                              std::string& script) {
  return CellWriter(csv, options, script).run();
}

std::size_t after_first_row(std::string_view csv) {
  bool inside_quotes = false;
  for (std::size_t position = 0; position < csv.size(); ++position) {
    char character = csv[position];
    if (character == '"') inside_quotes = !inside_quotes;
    if (!inside_quotes && is_line_end(character)) return position + 1;
  }
  return csv.size();
}

}  // namespace tableclip
