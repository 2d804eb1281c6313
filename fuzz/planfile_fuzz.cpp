// The plan reader on arbitrary text: whatever it reads, the writer writes as
// a plan that reads back the same, and writes again as the very same text.

#include "core/inspection/planfile.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input stays in libFuzzer's exactly sized buffer: a read past it is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const PlanReading read = planFromJson(bytes);
    check(read.plan.has_value() == read.error.isEmpty(), "a plan, or the reason there is none");
    if (!read.plan)
        return 0;
    const QByteArray written = planToJson(*read.plan);
    const PlanReading again = planFromJson(written);
    check(again.plan.has_value(), "a plan written reads back");
    check(again.plan && *again.plan == *read.plan, "a plan written reads back the same");
    check(again.plan && planToJson(*again.plan) == written, "a plan read back writes the same");
    return 0;
}
