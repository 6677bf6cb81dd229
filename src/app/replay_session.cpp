#include "app/replay_session.h"

#include <utility>

#include "app/application.h"
#include "platform/headless/headless_toolkit.h"
#include "platform/text_codec.h"
#include "ui/ui_texts.h"

namespace kalvenor {

namespace {

// The in-memory toolkit with a player in front of it who answers every box at
// once: a long script of unplayable lines costs one prompt each and nothing
// more.
class ReplayToolkit final : public HeadlessToolkit {
public:
    explicit ReplayToolkit(bool stopOnError) : stopOnError_(stopOnError) {}

protected:
    MessageAnswer answerMessageBox(std::string_view, MessageButtons buttons) override
    {
        if (buttons != MessageButtons::YesNo)
            return MessageAnswer::Ok;
        return stopOnError_ ? MessageAnswer::No : MessageAnswer::Yes;
    }

private:
    bool stopOnError_;
};

EndRecord endRecordOf(const Game& game)
{
    EndRecord end;
    for (int cell = 0; cell < kTileCount; ++cell)
        end.cells[static_cast<std::size_t>(cell)] = game.position.valueAt(cell);
    end.stats = game.stats;
    end.hundredCooldown = game.position.hundredCooldown();
    end.hundredEnabled = game.position.clickable(kTileCount);
    end.stepLog = game.tk.stepText();
    end.tileSelected = game.engine.firstSelected && tileExists(game, game.engine.selectedTile);
    return end;
}

LineRecord lineRecordOf(const Game& game, const StepLine& line)
{
    LineRecord record;
    record.number = line.number;
    record.text = gbkToUtf8(line.text);
    record.first = line.first;
    record.second = line.second;
    record.title = game.tk.caption(game.tk.mainWindow());
    return record;
}

// Turns what the player and the game report into records. A settlement runs
// inside the line whose final pair it closes, so it is held back until that
// line's record has gone out.
class ReplayRecorder final : public DemoObserver, public GameObserver {
public:
    ReplayRecorder(const Game& game, const ReplaySink& sink) : game_(game), sink_(sink) {}

    void lineSkipped(const StepLine& line, Skip why) override
    {
        LineRecord record = lineRecordOf(game_, line);
        record.skipped = why;
        emitLine(std::move(record));
    }

    void linePlayed(const StepLine& line, ClickOutcome first, ClickOutcome second) override
    {
        if (first.kind == ClickOutcome::Kind::Final || second.kind == ClickOutcome::Kind::Final)
            finalLine_ = line.number;
        LineRecord record = lineRecordOf(game_, line);
        record.clicks = {first, second};
        emitLine(std::move(record));
    }

    void linesEnded() override
    {
        flushSettlements();
        sink_(endRecordOf(game_));
    }

    void settled(const GameStats& stats, int tilesLeft, std::string_view message) override
    {
        pending_.push_back(
            SettlementRecord{stats, tilesLeft, stats.clearedTiles == kTileCount, std::string(message)});
    }

    // The line of the last final pair, 0 when there was none.
    int finalLine() const { return finalLine_; }

    void flushSettlements()
    {
        for (const SettlementRecord& settlement : pending_)
            sink_(settlement);
        pending_.clear();
    }

private:
    void emitLine(LineRecord record)
    {
        sink_(ReplayRecord(std::move(record)));
        flushSettlements();
    }

    const Game& game_;
    const ReplaySink& sink_;
    std::vector<SettlementRecord> pending_;
    int finalLine_ = 0;
};

// How many lines of the script come after line `number`.
int linesAfter(std::string_view scriptGbk, int number)
{
    StepScriptReader lines(scriptGbk);
    int last = 0;
    while (const std::optional<StepLine> line = lines.next())
        last = line->number;
    return last > number ? last - number : 0;
}

}  // namespace

std::string scriptFromInput(std::string_view bytes, ScriptEncoding encoding)
{
    if (encoding == ScriptEncoding::Gbk)
        return std::string(bytes);
    return utf8ToGbk(bytes);
}

void replayScript(std::string_view scriptGbk, const ReplayOptions& options, const ReplaySink& sink)
{
    ReplayToolkit tk(options.stopOnError);
    // The rules have been shown before: the set-up opens no box.
    tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
    Application app(tk);
    app.start();

    ReplayRecorder recorder(app.game(), sink);
    app.game().observer = &recorder;
    app.player().setObserver(&recorder);
    app.player().playScript(scriptGbk);
    recorder.flushSettlements();
    app.player().setObserver(nullptr);
    app.game().observer = nullptr;
    if (recorder.finalLine() > 0) {
        if (const int unplayed = linesAfter(scriptGbk, recorder.finalLine()); unplayed > 0)
            sink(UnplayedRecord{recorder.finalLine(), unplayed});
    }
}

std::vector<ReplayRecord> replayScript(std::string_view scriptGbk, const ReplayOptions& options)
{
    std::vector<ReplayRecord> records;
    replayScript(scriptGbk, options, [&records](const ReplayRecord& record) { records.push_back(record); });
    return records;
}

}  // namespace kalvenor
