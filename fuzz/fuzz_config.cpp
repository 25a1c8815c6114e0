// libFuzzer target: the bytes of a konfig.da0, read by the loader from a real file, then
// every transponder index a record can hold shown through the transponder list.

#include "config.h"
#include "dialogs.h"
#include "formatting.h"
#include "record.h"

#include "fuzzprocess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace qbx;

namespace {

class QuietDialogs : public MessageDialogs {
public:
    DialogAnswer show(const MessageRequest &) override { return DialogAnswer::Ok; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const QString path = qbxfuzz::memoryScratch().filePath(configFileName());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    QuietDialogs dialogs;
    const ConfigurationRead read = readConfigurationFile(path);
    if (!read.loaded)
        reportMissingConfiguration(dialogs);
    const QStringList &transponders = read.configuration.transponders;
    if (transponders.isEmpty())
        std::abort(); // the blank item is always there

    CompetitorRecord record;
    for (std::int32_t index = -1; index <= 120; ++index) {
        record.transponder.fill(index);
        for (int entry = -1; entry <= heatEntries; ++entry)
            transponderText(record, entry, transponders);
        formatRadioColumns(record, transponders);
    }
    return 0;
}
