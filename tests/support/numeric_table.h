// The table of exact expected results, tests/data/numeric.tsv: one case a line, its fields
// separated by tabs, lines starting with # and empty lines left out. Its escapes: \\ a
// backslash, \s a space, \t a tab, \xHH the character U+00HH, \e (the whole field) the
// empty text.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::testing {

struct NumericTableRow {
  int Line;                         // in the file, from 1
  std::vector<std::string> Fields;  // unescaped
};

inline std::string UnescapeTableField(const std::string& field) {
  if (field == "\\e") return "";
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    const char kind = i + 1 < field.size() ? field[++i] : '\0';
    if (kind == 's') {
      out += ' ';
    } else if (kind == 't') {
      out += '\t';
    } else if (kind == '\\') {
      out += '\\';
    } else if (kind == 'x' && i + 2 < field.size()) {
      const auto code = static_cast<unsigned char>(std::stoul(field.substr(i + 1, 2), nullptr, 16));
      i += 2;
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else {  // U+0080 to U+00FF in UTF-8
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
    } else {
      throw std::invalid_argument("an escape the table does not define in: " + field);
    }
  }
  return out;
}

inline std::vector<NumericTableRow> LoadNumericTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<NumericTableRow> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    NumericTableRow row{number, {}};
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) row.Fields.push_back(UnescapeTableField(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace velmora::testing
