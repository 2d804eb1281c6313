// The controller's replies: the input is the byte stream on the serial line.
// Each line is judged on its own in both roles, and the real acquisition
// cycle reads the whole stream over a scripted port and a scripted clock.

#include "core/device/acquisitioncycle.h"
#include "core/device/replyline.h"
#include "core/settings/settings.h"

#include "fakeclock.h"
#include "fakeport.h"
#include "fuzzcheck.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace {

bool isWhiteSpaceOrBreak(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value texts each axis can get: those of the lines that were accepted for it.
using AcceptedValues = std::array<std::set<QByteArray>, AxisCount>;

// The lines as the serial channel cuts the stream when no pause falls inside a
// line: up to a line feed, carriage returns dropped, at most 255 bytes.
QList<QByteArray> splitLines(QByteArrayView stream) {
    QList<QByteArray> lines;
    QByteArray line;
    for (const char c : stream) {
        if (c == '\n') {
            lines.append(std::exchange(line, {}));
        } else if (c != '\r') {
            line += c;
            if (line.size() == replyLineCapacity - 1)
                lines.append(std::exchange(line, {}));
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

void checkValueText(const QByteArray& value) {
    check(!value.isEmpty() && value.size() <= replyWordMax, "a value text of 1 to 63 bytes");
    check(std::none_of(value.begin(), value.end(),
                       [](char c) { return c == '\0' || isWhiteSpaceOrBreak(c); }),
          "a value text holds no white space and no NUL");
}

// One line in one role; true when it opens a save-key report.
bool judgeLine(const QByteArray& line, ReplyRole role, AcceptedValues& accepted) {
    // A copy of exactly the line's size: a read past its end is caught.
    const auto exact = std::make_unique<char[]>(size_t(line.size()));
    std::copy(line.begin(), line.end(), exact.get());
    const QByteArray raw = QByteArray::fromRawData(exact.get(), line.size());

    const std::optional<ReplyLine> reply = acceptReplyLine(raw, role);
    if (!reply)
        return false;
    const char letter = replyLineAxis(raw);
    check(letter != 0 && line[0] != '?', "an accepted line has an axis letter and no '?'");
    check(reply->axis == axisOfLetter(letter), "the axis is the line's letter");
    checkValueText(reply->valueText);

    const qsizetype nul = line.indexOf('\0'); // the line as a text ends there
    const QByteArray text = nul < 0 ? line : line.first(nul);
    const QByteArray& readout = reply->readoutText;
    check(text.size() >= 3, "an accepted line holds two words");
    check(readout.size() == text.size(), "the readout text keeps the line's length");
    check(readout.sliced(2) == text.sliced(2), "the readout keeps the line from column 2");
    check(readout.indexOf(reply->valueText, 2) >= 0, "the value is a word of the line");
    check(readout[1] == ' ', "column 1 blanked");
    const bool opens = role == ReplyRole::FirstLine && text[0] == '>';
    check(reply->opensReport == opens, "only a first line with '>' opens a report");
    const bool blanked = role == ReplyRole::ReportLine || opens;
    check(readout[0] == (blanked ? ' ' : text[0]), "column 0 blanked as the role asks");

    accepted[size_t(reply->axis)].insert(reply->valueText);
    return reply->opensReport;
}

void checkTexts(const AxisTexts& values, const AcceptedValues& accepted) {
    for (int axis = 0; axis < AxisCount; ++axis) {
        const QByteArray& value = values[size_t(axis)];
        check(value.isEmpty() || accepted[size_t(axis)].contains(value),
              "a value text comes from a line accepted for its axis");
    }
}

class CheckingOutput final : public AcquisitionOutput {
  public:
    CheckingOutput(int axes, const AcceptedValues& accepted) : m_axes(axes), m_accepted(accepted) {}

    void showReadout(int axis, const QByteArray& text) override {
        check(axis >= 0 && axis < AxisCount, "a readout for one of the four axes");
        check(text.size() <= AcquisitionCycle::displayTextMax, "a display text fits its field");
        check(text.endsWith("  "), "a display text ends in two blanks");
        check(!text.contains('\n') && !text.contains('\r'), "a display text holds no line break");
        check(axis < m_axes || text == "  ", "an axis beyond those in use shows blank");
    }
    void takePoint(const AxisTexts& valueTexts) override {
        checkTexts(valueTexts, m_accepted);
        ++points;
    }
    void showConnection(const ConnectionInfo& connection) override {
        check(connection.portName == "COM1", "the connection names the port in use");
    }

    int points = 0;

  private:
    int m_axes;
    const AcceptedValues& m_accepted;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView stream(data, qsizetype(size));

    AcceptedValues accepted;
    int reportOpeners = 0;
    for (const QByteArray& line : splitLines(stream)) {
        judgeLine(line, ReplyRole::ReportLine, accepted);
        reportOpeners += judgeLine(line, ReplyRole::FirstLine, accepted);
    }

    // The whole stream through the cycle, with 1 to 4 axes in use.
    const int axes = int(size % AxisCount) + 1;
    Settings settings;
    settings.axisCount = axes;
    settings.baudRate = 9600;
    settings.setPortName("COM1");
    AcquisitionState state;
    state.reopenRequested = true;
    FakeClock clock;
    FakePort port(clock);
    port.feed(stream.toByteArray());
    CheckingOutput output(axes, accepted);
    AcquisitionCycle cycle(state, settings, port, clock, output);

    // Every cycle reads at least one byte while any is waiting, so the stream
    // is through after as many cycles as it has bytes; one more sees the quiet.
    check(cycle.begin(), "the cycle begins");
    for (size_t cycles = 0; port.pending() > 0; ++cycles) {
        check(cycles < size, "the cycle reads the whole stream");
        check(cycle.runCycle(), "the cycle goes on");
    }
    check(cycle.runCycle(), "the cycle goes on after the stream");
    cycle.finish();

    check(output.points <= reportOpeners, "a point only for a line that opens a report");
    checkTexts(state.valueTexts(), accepted);
    return 0;
}
