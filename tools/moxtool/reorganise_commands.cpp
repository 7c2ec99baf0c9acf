// sort, merge and split: the same engines as the menu commands, over host
// files, writing the same bytes.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "progress.h"
#include "table.h"
#include "tables/conditions.h"
#include "tables/merge_split.h"
#include "tables/mox_format.h"
#include "tables/sort_engine.h"
#include "where.h"

namespace moxtool {
namespace {

// Gives the part before the last slash: out/a.MOX gives out, a bare a.MOX gives the current
// directory, and /a.MOX gives the root, where cutting at the slash would leave an empty name.
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Fills the condition list from the text → false after a message.
bool SetCondition(const std::string& where, const tables::Structure& structure) {
  // The parsed condition goes into the shared ConditionList and not to the caller.
  // ConditionListTest in RunMerge and RunSplit is given only the structure, so this has to succeed
  // before it is called. column counts from 1: for column 5, four spaces come before the caret, on
  // top of the two that indent the text.
  if (const std::optional<WhereError> e = ParseWhere(where, structure, tables::ConditionList())) {
    std::cerr << "moxtool: --where: column " << e->column << ": " << e->message << "\n"
              << "  " << where << "\n  " << std::string(e->column - 1, ' ') << "^\n";
    return false;
  }
  return true;
}

// Stores the count of records written and puts the output in place.
int Finish(OutputFile& out, const Table& like, tables::RecordsWritten written) {
  // A negative count means that the engine stopped. A failed write has already been reported by
  // the output file, so without a report it was the reading that failed.
  if (written < 0) {
    if (!out.Reported()) std::cerr << "moxtool: reading a file failed; nothing was written\n";
    return 1;
  }
  // Returning before Commit leaves the output name as it was, so a condition that matches nothing
  // yields no empty file.
  if (written == 0) {
    std::cerr << "moxtool: no record meets the condition; nothing was written\n";
    return 1;
  }
  // How many records pass is known only after the last one, so the count is put into the header
  // afterwards, over what stands there, and before Commit puts the file in place.
  const std::vector<std::uint8_t> count =
      tables::EncodeRecordCount(like.header.count_offset, static_cast<std::uint32_t>(written));
  if (!out.WriteAt(like.header.count_offset, count) || !out.Commit()) return 1;
  std::cout << written << " records written\n";
  return 0;
}

struct SortArgs {
  std::string file, output, keys, password, memory;
};

int RunSort(const SortArgs& a) {
  const std::optional<Table> t = OpenSoundTable(a.file, a.password);
  if (!t) return 1;
  std::vector<int> order;
  std::string rest = a.keys;
  // Takes one word per turn and keeps the order typed: "3,1" gives the words 3 and 1. A trailing
  // comma leaves an empty rest and ends the loop, while an empty word between two commas is looked
  // up like any other.
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string word = rest.substr(0, comma);
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    const std::optional<int> field = FieldByNameOrNumber(word, t->header.structure);
    if (!field) {
      std::cerr << "moxtool: -k: no field is called '" << word << "'\n";
      return 1;
    }
    order.push_back(*field);
  }
  if (order.empty()) {
    std::cerr << "moxtool: -k: no key field given\n";
    return 1;
  }
  tables::SortOptions options;
  // Without the option, the budget that SortOptions starts with stays in force.
  if (!a.memory.empty()) {
    const std::optional<std::uint64_t> budget = tables::ParseMemorySize(a.memory);
    if (!budget) {
      std::cerr << "moxtool: --memory: '" << a.memory
                << "' is not a size of at least 64K (bytes, or with K, M or G)\n";
      return 1;
    }
    options.memory_budget = *budget;
  }
  // Begun only after the keys and the memory size have been accepted, so a mistyped option does
  // not start an output.
  std::optional<OutputFile> out = OutputFile::BeginDataFile(a.output, {a.file});
  if (!out) return 1;
  const tables::TableLayout layout = t->Layout();
  options.scratch_dir = DirectoryOf(a.output);
  Progress progress("sorting", layout.record_count);
  options.progress = [&](std::uint32_t n) { progress.Update(n); };
  const tables::SortResult result = tables::SortTable(
      layout, tables::SortKeysFor(t->header.structure, order), t->Reader(), out->Writer(), options);
  if (result != tables::SortResult::kDone) {
    // A failed write of the output has been reported by the output file.
    if (!out->Reported())
      std::cerr << "moxtool: "
                << (result == tables::SortResult::kReadFailed ? "reading the file failed"
                    : result == tables::SortResult::kNoScratchSpace
                        ? "no room for the sort's runs"
                        : "writing the sort's runs failed")
                << "; nothing was written\n";
    return 1;
  }
  // No count is patched here as Finish does: sorting neither adds nor drops records, so the number
  // of the input still holds.
  if (!out->Commit()) return 1;
  std::cout << layout.record_count << " records sorted\n";
  return 0;
}

struct MergeArgs {
  std::string first, second, output, where, password;
};

int RunMerge(const MergeArgs& a) {
  const std::optional<Table> p = OpenSoundTable(a.first, a.password);
  // The second file is not opened when the first has failed, and both are tried with the same
  // password.
  const std::optional<Table> q = p ? OpenSoundTable(a.second, a.password) : std::nullopt;
  if (!p || !q) return 1;
  // The key field, the condition and the count offset are all taken from the first file, so the
  // second has to agree on these values before its records are read by them.
  if (q->header.record_length != p->header.record_length ||
      q->header.structure.count != p->header.structure.count ||
      q->header.data_start != p->header.data_start) {
    std::cerr << "moxtool: the two files have different record layouts\n";
    return 1;
  }
  if (!SetCondition(a.where, p->header.structure)) return 1;
  std::optional<OutputFile> out = OutputFile::BeginDataFile(a.output, {a.first, a.second});
  if (!out) return 1;
  Progress progress("merging", p->header.record_count + q->header.record_count);
  const tables::RecordsWritten written = tables::MergeTables(
      p->Layout(), p->Reader(), q->Layout(), q->Reader(),
      tables::KeyOf(p->header.structure.fields[0]), tables::ConditionListTest(p->header.structure),
      out->Writer(), [&](std::uint32_t n) {
        // Lets one count in 4096 through, so the clock is not read for every record.
        if (n % 4096 == 0) progress.Update(n);
      });
  return Finish(*out, *p, written);
}

struct SplitArgs {
  std::string file, output, where, password;
};

int RunSplit(const SplitArgs& a) {
  const std::optional<Table> t = OpenSoundTable(a.file, a.password);
  if (!t) return 1;
  if (!SetCondition(a.where, t->header.structure)) return 1;
  std::optional<OutputFile> out = OutputFile::BeginDataFile(a.output, {a.file});
  if (!out) return 1;
  Progress progress("splitting", t->header.record_count);
  const tables::RecordsWritten written =
      tables::SplitTable(t->Layout(), t->Reader(), tables::ConditionListTest(t->header.structure),
                         out->Writer(), [&](std::uint32_t n) {
                           if (n % 4096 == 0) progress.Update(n);
                         });
  return Finish(*out, *t, written);
}

}  // namespace

void AddSort(CLI::App& app, int& status) {
  // The arguments live in a shared pointer held by the callback, because the parse fills them and
  // calls it after AddSort has returned.
  auto args = std::make_shared<SortArgs>();
  CLI::App* sub = app.add_subcommand(
      "sort", "Write a copy of FILE sorted on the key fields, as the menu's sort does");
  sub->add_option("FILE", args->file, "the data file (.MOX)")->required();
  sub->add_option("-k,--keys", args->keys, "key fields by name or number from 1, comma-separated")
      ->required();
  sub->add_option("-o,--output", args->output, "the new file")->required();
  sub->add_option("--password", args->password, "the file's password, if it has one");
  sub->add_option("--memory", args->memory,
                  "memory for the records being sorted, e.g. 32M (default 1G); a larger table "
                  "goes through sorted pieces in scratch files beside the output");
  sub->callback([args, &status] { status = RunSort(*args); });
}

void AddMerge(CLI::App& app, int& status) {
  auto args = std::make_shared<MergeArgs>();
  CLI::App* sub =
      app.add_subcommand("merge", "Merge two data files of the same layout on their first field");
  // Positional arguments are filled in the order they are added, so A must stay before B: the
  // first file supplies the structure for the key and the condition.
  sub->add_option("A", args->first, "the first data file (the work file of the menu command)")
      ->required();
  sub->add_option("B", args->second, "the other data file")->required();
  sub->add_option("-o,--output", args->output, "the new file")->required();
  sub->add_option("--where", args->where, "take only the records that meet this condition");
  sub->add_option("--password", args->password, "the files' password, if they have one");
  sub->callback([args, &status] { status = RunMerge(*args); });
}

void AddSplit(CLI::App& app, int& status) {
  auto args = std::make_shared<SplitArgs>();
  CLI::App* sub =
      app.add_subcommand("split", "Copy the records of FILE that meet a condition into a new file");
  sub->add_option("FILE", args->file, "the data file")->required();
  sub->add_option("--where", args->where, "the condition, e.g. \"이름 = '김' and 나이 >= 30\"")
      ->required();
  sub->add_option("-o,--output", args->output, "the new file")->required();
  sub->add_option("--password", args->password, "the file's password, if it has one");
  sub->callback([args, &status] { status = RunSplit(*args); });
}

}  // namespace moxtool
