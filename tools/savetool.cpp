// Save inspector: prints app.dat / app.time as the canonical JSON of the save records, and writes a
// save file from such JSON.
//   savetool print FILE [--expect GameSaveData|GameSaveTimeData]
//   savetool write JSON OUT [--library NAME]        (JSON may be "-" for standard input)
#include "serialization/AtomicFile.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"
#include "serialization/SaveClasses.h"
#include "serialization/SaveJson.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Converts in both directions through one in-memory Nrbf::Document: Print goes from save bytes to
// document to JSON, and Write from JSON to document to bytes. Each stage returns failure with a
// message, and the first one to fail ends the command through Fail, which yields exit code 1. No
// stage runs on the output of a failed one.
int Fail(const std::string& message) {
    std::cerr << "savetool: " << message << "\n";
    return 1;
}

int Print(const std::string& file, const std::string& expect) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!AtomicFile::Read(file, bytes, error)) return Fail(error);
    Nrbf::ReadOptions options;
    options.expectedRootClass = expect;
    Nrbf::ReadResult read = Nrbf::NrbfReader::Read(bytes, options);
    if (!read.Ok()) return Fail(file + ": " + read.error);
    std::string json;
    if (!Nrbf::SaveJson::Print(read.document, json, error)) return Fail(file + ": " + error);
    // Writes by length, so the JSON goes out exactly as produced, with no newline added.
    std::fwrite(json.data(), 1, json.size(), stdout);
    // Output to a pipe or file is buffered, so a full disk may show up only at this flush.
    // Checking it keeps a truncated result from exiting with 0.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

// The output file is touched only by the last step. Unreadable input, bad JSON or a failed
// encoding returns earlier and leaves an existing file alone.
int Write(const std::string& jsonFile, const std::string& out, const std::string& library) {
    std::string text;
    std::string error;
    if (jsonFile == "-") {
        // Stream buffer iterators copy every character, whitespace included, where formatted
        // extraction would skip it.
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::vector<std::uint8_t> bytes;
        if (!AtomicFile::Read(jsonFile, bytes, error)) return Fail(error);
        text.assign(bytes.begin(), bytes.end());
    }
    const Nrbf::SaveClasses classes(library);
    Nrbf::Document document;
    if (!Nrbf::SaveJson::Parse(text, classes, document, error)) return Fail(jsonFile + ": " + error);
    std::vector<std::uint8_t> bytes;
    if (!Nrbf::NrbfWriter::Write(document, bytes, error)) return Fail(error);
    if (!AtomicFile::Write(out, bytes, error)) return Fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints and writes the game's save files (MS-NRBF)"};
    app.require_subcommand(1);

    std::string file;
    std::string expect;
    CLI::App* print = app.add_subcommand("print", "Print a save file as JSON");
    print->add_option("file", file, "app.dat or app.time")->required();
    // Any other name is rejected while parsing the command line, before a file is opened.
    print->add_option("--expect", expect, "Refuse any other root class")
        ->check(CLI::IsMember({"GameSaveData", "GameSaveTimeData"}));

    std::string json;
    std::string out;
    // Set before the option is registered, because capture_default_str records the value at that
    // moment for the help text.
    std::string library(Nrbf::SaveClasses::DefaultLibrary);
    CLI::App* write = app.add_subcommand("write", "Write a save file from JSON");
    write->add_option("json", json, "JSON in the layout that print produces, - for standard input")
        ->required();
    write->add_option("out", out, "File to write (replaced atomically)")->required();
    write->add_option("--library", library, "Library name recorded for the classes")->capture_default_str();

    CLI11_PARSE(app, argc, argv);
    if (print->parsed()) return Print(file, expect);
    // Exactly one subcommand is required, so if print was not parsed, write was.
    return Write(json, out, library);
}
