// libFuzzer target: a script of writes to a results file, notices of the watcher, polls and
// quiet periods, played against the reload logic; what would be shown must always be one
// whole version that was written (reloadscript.h tells the script's bytes).

#include "reloadscript.h"

#include "fuzzprocess.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Steps past the longest script are not played; a longer input is no new case.
    if (size > std::size_t(qbx::reload::ReloadScript::maxSteps) + 1)
        return -1;
    static auto *const script = new qbx::reload::ReloadScript(qbxfuzz::memoryScratch().path());
    const qbx::reload::Outcome outcome =
        script->play(QByteArrayView(data, qsizetype(size)), /*slowSteps=*/false);
    if (!outcome.failure.isEmpty()) {
        std::fprintf(stderr, "reload check failed: %s\n", qPrintable(outcome.failure));
        std::abort();
    }
    return 0;
}
