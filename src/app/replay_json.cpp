/*
 * Writes replay records in two forms, chosen by the caller: jsonLine for programs and textLines
 * for people. Each finds out which record the variant holds and passes it to a helper for that
 * kind. Click outcomes have separate wordings, with clickName giving the short JSON names and
 * clickText the readable ones. Script text may hold arbitrary bytes, so each form cleans it in its
 * own way before it goes out.
 */
#include "app/replay_json.h"

#include <nlohmann/json.hpp>

#include "engine/engine_texts.h"

namespace kalvenor {

namespace {

using Json = nlohmann::ordered_json;

// An indent of -1 keeps the document on one line, as one record per line requires. The replace
// handler matters because the default one throws on bytes that are not UTF-8.
std::string dumpLine(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json statsJson(const GameStats& stats)
{
    return Json{{"totalSteps", stats.totalSteps},
                {"clearingSteps", stats.clearingSteps},
                {"clearedTiles", stats.clearedTiles}};
}

std::string_view skipName(DemoObserver::Skip why)
{
    return why == DemoObserver::Skip::OutOfRange ? "out-of-range" : "missing";
}

// Bytes from 0x80 up fail the range test whether char is signed or not: they are either negative,
// so below 0x20, or above 0x7E. UTF-8 text therefore takes the slower path through the library.
bool needsNoEscape(std::string_view text)
{
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            return false;
    return true;
}

// A JSON string: escaped, with bytes that are not UTF-8 replaced. Plain
// printable ASCII, the common case, stands as it is.
std::string quoted(const std::string& text)
{
    if (needsNoEscape(text)) {
        std::string json;
        // The 2 extra bytes are for the quotes.
        json.reserve(text.size() + 2);
        json += '"';
        json += text;
        json += '"';
        return json;
    }
    return dumpLine(Json(text));
}

// Script lines are by far the most numerous records; they are written field
// by field rather than through a document object.
std::string lineJson(const LineRecord& line)
{
    std::string json = "{\"line\":" + std::to_string(line.number);
    json += ",\"text\":";
    json += quoted(line.text);
    json += ",\"first\":";
    json += std::to_string(line.first);
    json += ",\"second\":";
    json += std::to_string(line.second);
    json += ",\"clicks\":[";
    for (std::size_t i = 0; i < line.clicks.size(); ++i) {
        if (i > 0)
            json += ',';
        json += quoted(clickName(line.clicks[i]));
    }
    json += "],\"title\":";
    json += quoted(line.title);
    // The key is present only for skipped lines, so readers must test for it.
    if (line.skipped) {
        json += ",\"skipped\":";
        json += quoted(std::string(skipName(*line.skipped)));
    }
    json += '}';
    return json;
}

Json settlementJson(const SettlementRecord& settlement)
{
    // The totals are extended with the outcome, then nested under "settlement"; the message stays
    // beside that object, not in it.
    Json stats = statsJson(settlement.stats);
    stats["tilesLeft"] = settlement.tilesLeft;
    stats["victory"] = settlement.victory;
    return Json{{"settlement", stats}, {"message", settlement.message}};
}

Json endJson(const EndRecord& end)
{
    Json body{{"cells", end.cells}};
    // Adds the three totals after "cells". An ordered_json keeps the order of insertion, so moving
    // these statements changes the order of the keys in the output.
    body.update(statsJson(end.stats));
    body["hundredCooldown"] = end.hundredCooldown;
    body["hundredEnabled"] = end.hundredEnabled;
    body["stepLog"] = end.stepLog;
    return Json{{"end", body}};
}

// ---- For people ---------------------------------------------------------------

// What one click did, told without the title.
std::string clickText(ClickOutcome click)
{
    switch (click.kind) {
    case ClickOutcome::Kind::Selected: return "tile selected";
    case ClickOutcome::Kind::SameTile: return "the selected tile again: " + std::string(texts::kSameTile);
    case ClickOutcome::Kind::Refused: return "refused: " + std::string(texts::kRefused);
    case ClickOutcome::Kind::SwapOnly: return "swapped, result tile already gone";
    case ClickOutcome::Kind::Cleared: return "swapped, tile " + std::to_string(click.value) + " cleared";
    case ClickOutcome::Kind::Final: return "final pair: " + std::string(texts::kFinale);
    case ClickOutcome::Kind::Abandoned: return "abandoned";
    // Leaves the switch for the shared return below, which also gives the function a result on
    // every path.
    case ClickOutcome::Kind::Dropped: break;
    }
    return "dropped";
}

// A pair resolved by the line's second click is told through the title the
// move left, as the window shows it.
std::string pairText(ClickOutcome second, const std::string& title)
{
    // Only these three outcomes are worded with the title; the default hands the others, such as a
    // final pair, to clickText.
    switch (second.kind) {
    case ClickOutcome::Kind::Cleared: return title + ", tile " + std::to_string(second.value) + " cleared";
    case ClickOutcome::Kind::SwapOnly: return title + ", no tile cleared";
    case ClickOutcome::Kind::Refused: return "refused: " + title;
    default: return clickText(second);
    }
}

std::string whatHappened(const LineRecord& line)
{
    if (line.skipped)
        return *line.skipped == DemoObserver::Skip::OutOfRange ? "skipped: out of range"
                                                               : "skipped: missing tile";
    // Two clicks form a pair only if the first one selected a tile. The selection then goes
    // unmentioned and the line tells just the result.
    if (line.clicks.size() == 2 && line.clicks[0].kind == ClickOutcome::Kind::Selected)
        return pairText(line.clicks[1], line.title);
    std::string text;
    // Otherwise each click is told in order, joined by "; ", as in "dropped; tile selected". A
    // line without clicks gives an empty text.
    for (const ClickOutcome click : line.clicks) {
        if (!text.empty())
            text += "; ";
        text += clickText(click);
    }
    return text;
}

// Control characters of a hostile script would reach the terminal as they
// are; they are shown as "?".
std::string printable(std::string_view text)
{
    std::string shown(text);
    // Without the cast, bytes of UTF-8 characters would be negative where char is signed and would
    // turn into "?" as well.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return shown;
}

std::string withPlainLineEnds(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only in front of a line feed: "a\r\nb" becomes "a\nb", while a
        // lone "\r" stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        plain += text[i];
    }
    return plain;
}

}  // namespace

std::string clickName(ClickOutcome outcome)
{
    switch (outcome.kind) {
    case ClickOutcome::Kind::Selected: return "select";
    case ClickOutcome::Kind::SameTile: return "same";
    case ClickOutcome::Kind::Refused: return "refuse";
    case ClickOutcome::Kind::SwapOnly: return "swap";
    case ClickOutcome::Kind::Cleared: return "clear " + std::to_string(outcome.value);
    case ClickOutcome::Kind::Final: return "final";
    case ClickOutcome::Kind::Abandoned: return "abandoned";
    case ClickOutcome::Kind::Dropped: break;
    }
    return "dropped";
}

std::string jsonLine(const ReplayRecord& record)
{
    if (const auto* line = std::get_if<LineRecord>(&record))
        return lineJson(*line);
    if (const auto* settlement = std::get_if<SettlementRecord>(&record))
        return dumpLine(settlementJson(*settlement));
    if (const auto* unplayed = std::get_if<UnplayedRecord>(&record))
        return dumpLine(
            Json{{"notPlayed", {{"afterFinalPairAtLine", unplayed->finalLine}, {"lines", unplayed->lines}}}});
    // Whatever is left must be an EndRecord. If the variant gains another kind without a branch
    // above, std::get throws here.
    return dumpLine(endJson(std::get<EndRecord>(record)));
}

std::string textLines(const ReplayRecord& record)
{
    if (const auto* line = std::get_if<LineRecord>(&record))
        return "line " + std::to_string(line->number) + " [" + printable(line->text) +
            "]: " + whatHappened(*line) + "\n";
    if (const auto* settlement = std::get_if<SettlementRecord>(&record)) {
        // The line feeds before and after set the message off with blank lines.
        std::string text("\n");
        text += withPlainLineEnds(settlement->message);
        text += "\n\n";
        return text;
    }
    if (const auto* unplayed = std::get_if<UnplayedRecord>(&record))
        return "lines " + std::to_string(unplayed->finalLine + 1) + " to " +
            std::to_string(unplayed->finalLine + unplayed->lines) + " not played: the game was won at line " +
            std::to_string(unplayed->finalLine) + " (" + std::to_string(unplayed->lines) + " lines)\n";
    // Reached for the end record, which yields an empty string, so the caller can write the result
    // without a check.
    return {};
}

}  // namespace kalvenor
