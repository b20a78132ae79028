/*
 * Turns a PrinterState into tab-separated text records and back, and moves that text to and from
 * disk. SerializeState sends every record through Writer, which escapes text fields with
 * AppendEscaped and prints numbers in decimal. ParseState splits each line with SplitRecord, reads
 * the fields through Reader and builds a new state, which replaces the caller's only when every
 * record was read and the end record was seen. WriteFileAtomically writes a randomly named
 * temporary and renames it over the target, retrying for a while, and LoadState retries its reads
 * the same way, so processes sharing a folder can meet on the same file.
 */
#include "vprinter/state_file.h"

#include "vprinter/clock.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace vprinter {

namespace {

// Tab and line feed separate fields and records, and backslash starts every escape, so each of
// them must be written as an escape to read back unchanged; carriage return is escaped along with
// them.
bool NeedsEscape(char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; }

// Appends a field with tab, line feed, carriage return and backslash escaped; the
// runs between them are copied whole.
void AppendEscaped(std::string& out, std::string_view field) {
  // start marks the first byte not yet copied, and each escaped byte first flushes the run before
  // it. Example: the field a<tab>b becomes a, backslash, t, b.
  std::size_t start = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (!NeedsEscape(c)) continue;
    out.append(field.data() + start, i - start);
    out += '\\';
    // A backslash falls through to c itself, so it is written as two backslashes.
    out += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c;
    start = i + 1;
  }
  // Copies the run after the last escaped byte, or the whole field when nothing needed escaping.
  out.append(field.data() + start, field.size() - start);
}

// Undoes AppendEscaped for one line: an unescaped tab starts a new field and a backslash pair
// yields one byte. The result always has at least one field, even for an empty line.
std::vector<std::string> SplitRecord(std::string_view line) {
  std::vector<std::string> fields(1);
  std::size_t start = 0;  // of the run not yet copied
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Ordinary bytes are skipped. A backslash that is the line's last byte is not an escape and is
    // kept literally by the final append.
    if (c != '\t' && (c != '\\' || i + 1 == line.size())) continue;
    fields.back().append(line.data() + start, i - start);
    if (c == '\t') {
      fields.emplace_back();
    } else {
      // An unknown escape letter stands for itself, so two backslashes give one. Moving i past the
      // escaped byte makes start skip both bytes.
      const char e = line[++i];
      fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    }
    start = i + 1;
  }
  fields.back().append(line.data() + start, line.size() - start);
  return fields;
}

// Builds the whole text in one string, where each record is its key, then tab-prefixed fields,
// then a line feed. The Field overload is chosen by type: strings are escaped, and anything else
// is printed as a signed 64-bit decimal, so bools come out as 0 or 1.
class Writer {
 public:
  template <typename... Fields>
  void Record(std::string_view key, const Fields&... fields) {
    out_.append(key);
    (Field(fields), ...);
    out_ += '\n';
  }
  template <typename Container>
  void Numbers(std::string_view key, const Container& values) {
    out_.append(key);
    for (auto v : values) Field(v);
    out_ += '\n';
  }
  void Raw(std::string_view text) { out_.append(text); }
  // Moves the text out and leaves the buffer in a moved-from state, so each writer produces one
  // text.
  std::string Take() { return std::move(out_); }

 private:
  void Field(const std::string& text) {
    out_ += '\t';
    AppendEscaped(out_, text);
  }
  void Field(const char* text) {
    out_ += '\t';
    AppendEscaped(out_, text);
  }
  template <typename Number>
  void Field(Number n) {
    char digits[24];
    // A signed 64-bit decimal needs at most 20 characters, so 24 bytes always leave to_chars room.
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(n));
    out_ += '\t';
    out_.append(digits, written.ptr);
  }
  std::string out_;
};

// Every kind other than Sale and Void is written as adjustment. ParseState reads every word except
// sale and void back as Adjustment.
const char* ItemKindName(Item::Kind kind) {
  return kind == Item::Kind::Sale ? "sale" : kind == Item::Kind::Void ? "void" : "adjustment";
}

// The line, item and pay records are attached by ParseState to the most recent doc or open header,
// so they must come before the next header.
void WriteDocument(Writer& w, const char* key, const Document& doc) {
  w.Record(key, doc.kind, doc.number, doc.receiptNumber, doc.zPeriod, doc.time, doc.operatorNumber, doc.powerDown);
  for (const std::string& line : doc.lines) w.Record("line", line);
  for (const Item& item : doc.items) {
    w.Record("item", ItemKindName(item.kind), item.name, item.unit, item.vat, item.department, item.price,
             item.quantity, item.adjustment, item.value);
  }
  for (const Payment& payment : doc.payments) w.Record("pay", payment.type, payment.amount);
}

// Reads fields as numbers; any bad field marks the whole parse as failed.
struct Reader {
  // Both members are references: f is the split line and ok is ParseState's flag, so one failed
  // read ends the whole parse loop.
  const std::vector<std::string>& f;
  bool& ok;
  // A missing field fails and yields 0. A field that from_chars rejects, such as one with a
  // leading plus sign or leading spaces, gets a second try through stoll. That try must consume
  // the whole field, and stoll throws when there are no digits or the value overflows.
  std::int64_t N(std::size_t i) const {
    if (i >= f.size()) return ok = false, 0;
    std::int64_t value = 0;
    const char* end = f[i].data() + f[i].size();
    const auto read = std::from_chars(f[i].data(), end, value);
    if (read.ec == std::errc() && read.ptr == end) return value;
    try {
      std::size_t used = 0;
      std::int64_t v = std::stoll(f[i], &used);
      if (used != f[i].size()) ok = false;
      return v;
    } catch (...) {
      ok = false;
      return 0;
    }
  }
  std::string T(std::size_t i) const {
    if (i >= f.size()) return ok = false, std::string();
    return f[i];
  }
  // Maps a slot number to an array index. Example: with first 1 and count 8, field 3 gives index 2
  // and field 9 fails. On failure it returns 0, so the caller's array write stays in bounds, and
  // ok then rejects the whole text.
  int Index(std::size_t i, int first, int count) const {
    std::int64_t v = N(i);
    if (v < first || v >= first + count) ok = false;
    return ok ? static_cast<int>(v - first) : 0;
  }
};

}  // namespace

// ParseState depends on this order: the version record must come first, each document's records
// must follow its header, and end must come last.
std::string SerializeState(const PrinterState& s, std::string_view journalText) {
  Writer w;
  w.Record("vprinter-state", 1);
  w.Record("fiscalized", s.fiscalized);
  w.Record("factory", s.factoryNumber);
  w.Record("fmnumber", s.fiscalMemoryNumber);
  w.Record("taxid", s.taxId);
  w.Record("registration", s.registration);
  w.Record("fiscalizedtime", s.fiscalizedTime);
  w.Record("port", s.port);
  w.Record("baud", s.baud);
  w.Record("clockoffset", s.clockOffset);
  w.Record("counter", s.counter);
  w.Record("receiptnumber", s.receiptNumber);
  w.Record("lastz", s.lastZ);
  w.Record("drawer", s.drawerOpenings);
  // The slot numbers written here match the ranges Reader::Index checks on reading: VAT groups and
  // operators count from 1, and payment types, header lines and display lines count from 0.
  for (int i = 0; i < kVatGroups; ++i) w.Record("rate", i + 1, s.rates[i]);
  for (int i = 0; i < kPaymentTypes; ++i) w.Record("paytype", i, s.payTypes[i].name, s.payTypes[i].rate);
  for (int i = 0; i < kOperators; ++i) w.Record("operator", i + 1, s.operators[i].name, s.operators[i].password);
  for (int i = 0; i < 6; ++i) w.Record("header", i, s.header[i]);
  for (int i = 0; i < 2; ++i) w.Record("display", i, s.display[i]);
  const DailyRegisters& d = s.day;
  w.Record("day", d.dayStart, d.receipts, d.cashIn, d.cashOut, d.voids, d.adjustments);
  w.Numbers("dayvat", d.vat);
  w.Numbers("daypay", d.payments);
  for (const auto& [key, reg] : d.articles) w.Record("article", key, reg.quantity, reg.value);
  for (const auto& [op, reg] : d.operators) w.Record("opreg", op, reg.quantity, reg.value);
  for (const auto& [dept, reg] : d.departments) w.Record("dept", dept, reg.quantity, reg.value);
  // The fields are number, time and receipts, then the VAT sums, then the payment sums. ParseState
  // reads them back by position.
  for (const FiscalRecord& r : s.fiscalMemory) {
    std::vector<std::int64_t> numbers{r.number, r.time, r.receipts};
    numbers.insert(numbers.end(), r.vat.begin(), r.vat.end());
    numbers.insert(numbers.end(), r.payments.begin(), r.payments.end());
    w.Numbers("fm", numbers);
  }
  // Inserted verbatim, so it must consist of whole records that each end in a line feed, or the
  // open record would run into it.
  w.Raw(journalText);
  if (s.open) WriteDocument(w, "open", *s.open);
  w.Record("end");
  return w.Take();
}

// Serializes the whole journal on every call; a caller that keeps earlier journal text uses the
// other overload.
std::string SerializeState(const PrinterState& state) { return SerializeState(state, SerializeJournal(state.journal)); }

std::string SerializeJournal(const std::vector<Document>& journal, std::size_t first) {
  Writer w;
  // When first is at or past the end, the result is an empty string.
  for (std::size_t i = first; i < journal.size(); ++i) WriteDocument(w, "doc", journal[i]);
  return w.Take();
}

// Builds into a local state and assigns it to the caller's only on success, so a rejected text
// leaves state unchanged. The text is rejected by an unknown key, a second open record, anything
// after end, or a line, item or pay record before any document header.
bool ParseState(const std::string& text, PrinterState& state) {
  PrinterState s;
  bool ok = true;
  bool ended = false;
  bool first = true;
  Document* doc = nullptr;
  std::string_view rest(text);
  // The loop also stops as soon as a field read fails, and the check after the loop then returns
  // false.
  while (ok && !rest.empty()) {
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view line = rest.substr(0, lineEnd);
    // A last line without a line feed is still read. An empty line gives a record with an empty
    // key, which is rejected.
    rest.remove_prefix(lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
    if (ended) return false;  // nothing may follow the end
    std::vector<std::string> f = SplitRecord(line);
    Reader r{f, ok};
    // SplitRecord always returns at least one field, so f[0] always exists.
    const std::string& key = f[0];
    if (first) {
      // Only version 1 is read. A different number, or a text that does not start with this
      // record, is rejected.
      if (key != "vprinter-state" || r.N(1) != 1) return false;
      first = false;
    } else if (key == "fiscalized") {
      s.fiscalized = r.N(1) != 0;
    } else if (key == "factory") {
      s.factoryNumber = r.T(1);
    } else if (key == "fmnumber") {
      s.fiscalMemoryNumber = r.T(1);
    } else if (key == "taxid") {
      s.taxId = r.T(1);
    } else if (key == "registration") {
      s.registration = r.T(1);
    } else if (key == "fiscalizedtime") {
      s.fiscalizedTime = r.N(1);
    } else if (key == "port") {
      s.port = static_cast<int>(r.N(1));
    } else if (key == "baud") {
      s.baud = static_cast<int>(r.N(1));
    } else if (key == "clockoffset") {
      s.clockOffset = r.N(1);
    } else if (key == "counter") {
      s.counter = r.N(1);
    } else if (key == "receiptnumber") {
      s.receiptNumber = r.N(1);
    } else if (key == "lastz") {
      s.lastZ = r.N(1);
    } else if (key == "drawer") {
      s.drawerOpenings = r.N(1);
    } else if (key == "rate") {
      // On a bad slot, Index gives 0 and the write lands in slot 0 of the local state. The whole
      // text is then rejected, so this write never reaches the caller.
      s.rates[r.Index(1, 1, kVatGroups)] = r.N(2);
    } else if (key == "paytype") {
      s.payTypes[r.Index(1, 0, kPaymentTypes)] = {r.T(2), r.N(3)};
    } else if (key == "operator") {
      s.operators[r.Index(1, 1, kOperators)] = {r.T(2), r.T(3)};
    } else if (key == "header") {
      s.header[r.Index(1, 0, 6)] = r.T(2);
    } else if (key == "display") {
      s.display[r.Index(1, 0, 2)] = r.T(2);
    } else if (key == "day") {
      s.day.dayStart = r.N(1);
      s.day.receipts = r.N(2);
      s.day.cashIn = r.N(3);
      s.day.cashOut = r.N(4);
      s.day.voids = r.N(5);
      s.day.adjustments = r.N(6);
    } else if (key == "dayvat") {
      for (int i = 0; i < kVatGroups; ++i) s.day.vat[i] = r.N(1 + i);
    } else if (key == "daypay") {
      for (int i = 0; i < kPaymentTypes; ++i) s.day.payments[i] = r.N(1 + i);
    } else if (key == "article") {
      // A repeated key overwrites the earlier entry instead of adding to it.
      s.day.articles[r.T(1)] = {r.N(2), r.N(3)};
    } else if (key == "opreg") {
      s.day.operators[static_cast<int>(r.N(1))] = {r.N(2), r.N(3)};
    } else if (key == "dept") {
      s.day.departments[static_cast<int>(r.N(1))] = {r.N(2), r.N(3)};
    } else if (key == "fm") {
      FiscalRecord rec;
      rec.number = r.N(1);
      rec.time = r.N(2);
      rec.receipts = r.N(3);
      for (int i = 0; i < kVatGroups; ++i) rec.vat[i] = r.N(4 + i);
      // The payment sums start after the kVatGroups VAT sums, in the same order SerializeState
      // writes them.
      for (int i = 0; i < kPaymentTypes; ++i) rec.payments[i] = r.N(4 + kVatGroups + i);
      s.fiscalMemory.push_back(rec);
    } else if (key == "doc" || key == "open") {
      Document d;
      d.kind = r.T(1);
      d.number = r.N(2);
      d.receiptNumber = r.N(3);
      d.zPeriod = r.N(4);
      d.time = r.N(5);
      d.operatorNumber = static_cast<int>(r.N(6));
      d.powerDown = r.N(7) != 0;
      if (key == "doc") {
        s.journal.push_back(std::move(d));
        // doc is pointed at the new element right after each push_back, so growing the journal
        // cannot leave it pointing at moved storage.
        doc = &s.journal.back();
      } else {
        if (s.open) return false;
        s.open = std::move(d);
        doc = &*s.open;
      }
    } else if (key == "line" && doc) {
      doc->lines.push_back(r.T(1));
    } else if (key == "item" && doc) {
      Item item;
      std::string kind = r.T(1);
      // Every word except sale or void reads as Adjustment.
      item.kind = kind == "sale" ? Item::Kind::Sale : kind == "void" ? Item::Kind::Void : Item::Kind::Adjustment;
      item.name = r.T(2);
      item.unit = r.T(3);
      item.vat = static_cast<int>(r.N(4));
      item.department = static_cast<int>(r.N(5));
      item.price = r.N(6);
      item.quantity = r.N(7);
      item.adjustment = r.N(8);
      item.value = r.N(9);
      doc->items.push_back(item);
    } else if (key == "pay" && doc) {
      doc->payments.push_back({static_cast<int>(r.N(1)), r.N(2)});
    } else if (key == "end") {
      ended = true;
    } else {
      return false;
    }
  }
  // A text without the end record counts as cut off and is rejected.
  if (!ok || !ended) return false;
  state = std::move(s);
  return true;
}

// Returns false when the file cannot be opened or the read fails. An empty file gives empty text
// and true.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  // For an empty file, the copy sets failbit on content, not on in, so only badbit on in counts as
  // a failure.
  return !in.bad();
}

// Removes temporary files of name that a process killed while writing left behind;
// a minute is far longer than any write takes.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  // A file last written more than a minute ago counts as stale. A younger one may belong to a
  // write still in progress.
  const auto limit = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
  // Any error while listing the folder just ends the sweep, and the caller is never told.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // Only files named name, a dot, anything, then .tmp are matched. Example: for state.txt,
    // state.txt.123.tmp matches and state.txt.bak does not.
    if (file.rfind(name + ".", 0) != 0 || it->path().extension() != ".tmp") continue;
    std::error_code timeError;
    // A file whose time cannot be read is kept, and removal errors are ignored.
    if (std::filesystem::last_write_time(it->path(), timeError) < limit && !timeError) {
      std::filesystem::remove(it->path(), timeError);
    }
  }
}

bool WriteFileAtomically(const std::filesystem::path& folder, const std::string& name, const std::string& text,
                         platform::FileVersion* written) {
  std::error_code ec;
  // The error is ignored here: if the folder is still missing, opening the temporary fails and the
  // write returns false.
  std::filesystem::create_directories(folder, ec);
  RemoveStaleTemporaries(folder, name);
  // Seeded once per process from random_device mixed with the steady clock, so processes writing
  // the same folder are unlikely to pick the same temporary name.
  static std::mt19937_64 random(
      std::random_device{}() ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Example: state.txt.482913005.tmp. It starts with name and a dot and ends in .tmp, so
  // RemoveStaleTemporaries can find a leftover.
  std::filesystem::path temporary = folder / (name + "." + std::to_string(random() % 1000000000) + ".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the check makes a failed buffered write visible, and the temporary is then
    // removed so nothing stays behind.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  // Taken before the rename: the name may already be another writer's file after it.
  if (written && !platform::GetFileVersion(temporary, *written)) *written = platform::FileVersion();
  // Another process may hold the target for a moment (Windows); try a few times.
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::filesystem::rename(temporary, folder / name, ec);
    if (!ec) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::filesystem::remove(temporary, ec);
  return false;
}

// A state file that exists but is empty is rejected by ParseState, because it has no end record.
bool LoadState(const std::filesystem::path& folder, PrinterState& state) {
  std::filesystem::path path = folder / kStateFileName;
  std::error_code ec;
  // When existence cannot be determined, exists returns false with the error set, and a fresh
  // printer is returned.
  if (!std::filesystem::exists(path, ec)) {
    state = PrinterState();
    state.fiscalizedTime = ComputerNow();
    return true;
  }
  std::string text;
  // Only opening and reading are retried, 200 times 5 ms apart. A parse failure is returned at
  // once.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (ReadWholeFile(path, text)) return ParseState(text, state);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool SaveState(const std::filesystem::path& folder, const PrinterState& state) {
  // Serializes the whole journal on every save, unlike StateStore::Save, which reuses earlier
  // journal text.
  return WriteFileAtomically(folder, kStateFileName, SerializeState(state));
}

}  // namespace vprinter
