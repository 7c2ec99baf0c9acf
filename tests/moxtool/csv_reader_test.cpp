// A CSV file cut into pieces: whatever the piece size, the pieces put
// together are the file, and each ends where a row ends, so the rows read
// piece by piece are the rows of the whole text.
#include "csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace moxtool {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File FileOf(std::string& text) {
  return File(fmemopen(text.data(), text.size(), "rb"), &std::fclose);
}

struct Read {
  std::vector<std::string> pieces;
  std::vector<std::uint64_t> offsets;
  bool failed = false;
};

// The pieces; a row passed over for its length shows as "<N lines>".
Read Pieces(std::string text, std::size_t piece_bytes, bool skip_bom = true,
            std::size_t row_limit = 1 << 20) {
  const File file = FileOf(text);
  CsvPieces pieces(file.get(), piece_bytes, row_limit, skip_bom);
  Read read;
  for (std::string piece; pieces.Next(piece);) {
    read.pieces.push_back(pieces.overlong()
                              ? "<" + std::to_string(pieces.overlong_lines()) + " lines>"
                              : piece);
    read.offsets.push_back(pieces.offset());
  }
  read.failed = pieces.failed();
  return read;
}

// Every row's values, the line it starts on and its error, joined.
std::vector<std::string> Rows(std::string_view text, std::size_t first_line) {
  CsvReader csv(text, first_line);
  std::vector<std::string> row, rows;
  std::size_t count = 0, line = 0;
  std::string error;
  while (csv.Next(row, count, line, error)) {
    std::string joined = std::to_string(line) + ":";
    for (std::size_t i = 0; i < count; ++i) joined += "[" + row[i] + "]";
    rows.push_back(joined + error);
  }
  return rows;
}

TEST(CsvPieces, EveryPieceSizeCutsWhereRowsEnd) {
  const std::string texts[] = {
      // Quoted line ends, a doubled quote before a line end, a blank line.
      "a,b\r\n\"x\r\ny\",1\r\n\"say \"\"hi\"\"\n\",2\n\n\"\",3\n",
      // A quote inside an unquoted value is a character and opens nothing;
      // a quoted value followed by more text goes on to the comma.
      "ab\"c,1\nd,\"e\nf\"g,2\nh,\"\"\"\"\n",
      // No line end at the end, and a quoted value never closed.
      "a\n\"b\nc,d\ne",
  };
  for (const std::string& text : texts) {
    const std::vector<std::string> whole = Rows(text, 1);
    for (std::size_t size = 1; size <= text.size() + 1; ++size) {
      const Read read = Pieces(text, size);
      std::string joined;
      std::vector<std::string> rows;
      std::size_t line = 1;
      for (const std::string& piece : read.pieces) {
        EXPECT_EQ(read.offsets[&piece - read.pieces.data()], joined.size());
        joined += piece;
        for (const std::string& row : Rows(piece, line)) rows.push_back(row);
        line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
      }
      EXPECT_FALSE(read.failed);
      EXPECT_EQ(joined, text) << "pieces of " << size;
      EXPECT_EQ(rows, whole) << text << " in pieces of " << size;
    }
  }
}

// The file is read a piece's size at a time, and a piece ends at the last
// row end read, so no more than a piece and a row is held.
TEST(CsvPieces, APieceEndsAtTheLastRowEndRead) {
  const Read read = Pieces("1\n22\n333\n4444\n\"5\n5\"\n6\n", 4);
  EXPECT_EQ(read.pieces,
            (std::vector<std::string>{"1\n", "22\n", "333\n", "4444\n", "\"5\n5\"\n", "6\n"}));
}

// A row longer than the limit is passed over whole, its line ends counted,
// and the rows after it are read as before; one that never ends takes the
// rest of the file.
TEST(CsvPieces, ARowPastTheLimitIsPassedOver) {
  const struct {
    std::string text, after;
    std::size_t lines;
  } cases[] = {
      {"\"b\nbbbbbbbbbbbbbbbbbbbbbbbbbb\nbbbb\"\"\nb\",x\nd\"e\nf\n", "d\"e\nf\n", 4},
      {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\nd\n", "d\n", 1},
      // A quote well inside the row is a character, however the row is read.
      {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"cc\nd\n", "d\n", 1},
      {"\"b\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\nb,x\nd\n", "", 4},
  };
  for (const auto& c : cases)
    for (std::size_t size : {1, 2, 4, 5, 7, 8, 16}) {
      const Read read = Pieces("a\n" + c.text, size, true, 16);
      std::string after;
      for (std::size_t i = 2; i < read.pieces.size(); ++i) after += read.pieces[i];
      ASSERT_GE(read.pieces.size(), 2u) << c.text;
      EXPECT_EQ(read.pieces[0], "a\n") << c.text << " in pieces of " << size;
      EXPECT_EQ(read.pieces[1], "<" + std::to_string(c.lines) + " lines>")
          << c.text << " in pieces of " << size;
      EXPECT_EQ(after, c.after) << c.text << " in pieces of " << size;
      EXPECT_EQ(read.offsets[1], 2u);
      if (read.pieces.size() > 2) {
        EXPECT_EQ(read.offsets[2], 2 + c.text.size() - c.after.size()) << c.text;
      }
    }
}

TEST(CsvPieces, TheByteOrderMarkIsLeftOutWhenAsked) {
  const std::string text = "\xEF\xBB\xBF\"a\nb\",c\nd\n";
  for (std::size_t size : {1, 2, 5, 64}) {
    const Read read = Pieces(text, size);
    ASSERT_FALSE(read.pieces.empty());
    EXPECT_EQ(read.pieces[0].substr(0, 1), "\"") << size;
    EXPECT_EQ(read.offsets[0], 3u) << size;
  }
  EXPECT_EQ(Pieces(text, 64, false).pieces[0], text);
}

TEST(CsvPieces, AReadThatFailsIsReported) {
  const File directory(std::fopen("/", "rb"), &std::fclose);
  ASSERT_TRUE(directory);
  CsvPieces pieces(directory.get(), 16, 64, true);
  std::string piece;
  EXPECT_FALSE(pieces.Next(piece));
  EXPECT_TRUE(pieces.failed());
}

}  // namespace
}  // namespace moxtool
