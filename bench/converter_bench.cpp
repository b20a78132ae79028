// Throughput of the converters' line grammars and of the native check, in process:
// one generated input per format, its text decoded, split into lines and converted,
// timed as the best of a few runs. Prints one line per format:
//   <format> <lines> <best seconds> <lines per second>
// and exits 1 when a generated input does not convert cleanly (the numbers would not
// measure the real work).
//   converter_bench [--lines N] [--runs N]
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "converters/converter_input.h"
#include "converters/datecs.h"
#include "converters/datecs_family.h"
#include "converters/fiscal_net.h"
#include "converters/fiscal_wire.h"
#include "converters/fixed_position.h"
#include "converters/rompos.h"
#include "platform/process.h"
#include "receipts/native_check.h"
#include "receipts/native_text.h"
#include "server/settings.h"

namespace {

using zorvane::NativeConversion;

// The lines of a file: head, then body cycled until lines in all, then tail; CR LF ends.
std::string Generate(std::size_t lines, const std::vector<std::string>& head, const std::vector<std::string>& body,
                     const std::vector<std::string>& tail) {
  std::string text;
  std::size_t written = 0;
  auto add = [&](const std::string& line) {
    text.append(line).append("\r\n");
    ++written;
  };
  for (const std::string& line : head) add(line);
  const std::size_t bodyLines = lines > head.size() + tail.size() ? lines - head.size() - tail.size() : 0;
  for (std::size_t i = 0; i < bodyLines; ++i) add(body[i % body.size()]);
  for (const std::string& line : tail) add(line);
  return text;
}

std::vector<std::string> InputLines(std::string_view bytes) {
  return zorvane::SplitNativeLines(zorvane::ConverterInputText(bytes));
}

// What one run of a format gives: the receipt's lines and what it could not use.
struct Result {
  std::size_t receiptLines = 0;
  std::size_t unusable = 0;
};

Result Of(const NativeConversion& conversion) { return {conversion.receipt.size(), conversion.dropped.size()}; }

struct Format {
  const char* name;
  std::string input;
  std::function<Result(std::string_view)> run;
};

std::vector<Format> Formats(std::size_t lines) {
  const std::string rates = "19.00|9.00|5.00|0.00|0.00";
  std::vector<Format> formats;
  formats.push_back(
      {"datecs",
       Generate(lines, {}, {"S;Paine alba;250;1.000;1;;1", "S;Apa minerala;420;2;2;;1", "P;Multumim;"}, {"T;0;"}),
       [](std::string_view bytes) {
         return Of(zorvane::ConvertDatecsLines(InputLines(bytes), zorvane::kDatecsDialect, {}));
       }});
  formats.push_back(
      {"fiscalwire",
       Generate(lines, {}, {"S;Paine alba;250;1;1;;9%", "S;Apa minerala;420;2;1;;19.00%", "L"}, {"T;0;100"}),
       [rates](std::string_view bytes) {
         return Of(zorvane::ConvertDatecsLines(InputLines(bytes), zorvane::kFiscalWireDialect, {false, "", rates}));
       }});
  formats.push_back({"karat",
                     Generate(lines, {"KARAT"},
                              {"*Paine alba 00000250200000200011 ", "*Apa minerala 00000420200000100022 ", "PMultumim"},
                              {"T         1  00000300", "R 0          00000000"}),
                     [](std::string_view bytes) {
                       const zorvane::FixedConversion conversion = zorvane::ConvertFixedLines(InputLines(bytes), false);
                       Result result = Of(conversion);
                       if (!conversion.unreadable.empty()) ++result.unusable;
                       return result;
                     }});
  formats.push_back(
      {"rompos", Generate(lines, {}, {"\aPaine alba\t2\t45000\tA", "\aApa minerala\t1\t42000\tB"}, {"x\tC\t100000000"}),
       [](std::string_view bytes) { return Of(zorvane::ConvertRomposLines(InputLines(bytes))); }});
  formats.push_back(
      {"fiscalnet",
       Generate(lines, {}, {"S^Paine alba^450^2000^buc^1^1", "DP^1000", "S^Apa minerala^420^1000^buc^2^1"},
                {"P^1^100000000"}),
       [](std::string_view bytes) { return Of(zorvane::ConvertFiscalNetLines(InputLines(bytes))); }});
  // The native check as the processor runs it on a file's text: decoded, checked, every
  // line mapped, and the mapped lines checked against what the printer takes.
  formats.push_back(
      {"native-check",
       Generate(lines, {}, {"V|Paine alba|1|2.50|2|0|0|0", "V|Apa minerala 2L|2|4,20|1|-10|0|0", "T|Multumim"},
                {"P|0|0"}),
       [](std::string_view bytes) {
         const std::vector<std::string> lines =
             zorvane::SplitNativeLines(zorvane::DecodeNativeText(bytes, zorvane::DetectNativeEncoding(bytes)));
         const zorvane::ReceiptKind kind = zorvane::CheckNativeLines(lines);
         static const zorvane::Settings settings;
         std::vector<std::string> mapped;
         mapped.reserve(lines.size());
         for (const std::string& line : lines) mapped.push_back(zorvane::MapNativeLine(line, settings));
         Result result{mapped.size(), 0};
         if (kind != zorvane::Normal || !zorvane::ReceiptFault(mapped).empty()) ++result.unusable;
         return result;
       }});
  return formats;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t lines = 10000;
  int runs = 5;
  const std::vector<std::string> parameters = platform::ProgramParameters(argc, argv);
  for (std::size_t i = 0; i + 1 < parameters.size(); i += 2) {
    if (parameters[i] == "--lines") lines = std::stoul(parameters[i + 1]);
    if (parameters[i] == "--runs") runs = std::stoi(parameters[i + 1]);
  }
  int failures = 0;
  for (const Format& format : Formats(lines)) {
    double best = 0;
    Result result;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      result = format.run(format.input);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      if (run == 0 || took.count() < best) best = took.count();
    }
    if (result.unusable != 0 || result.receiptLines < lines / 2) {
      std::fprintf(stderr, "%s: %zu receipt lines, %zu input lines unusable: the generated input is wrong\n",
                   format.name, result.receiptLines, result.unusable);
      ++failures;
    }
    std::printf("%s %zu %.6f %.0f\n", format.name, lines, best, best > 0 ? lines / best : 0.0);
  }
  return failures == 0 ? 0 : 1;
}
