// Opens Qt's file dialog once and closes it, as the viewer's open command does; with
// --viewer after the viewer's own set-up of Qt's settings.
#include "qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <cstring>

int main(int argc, char *argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--viewer") == 0)
        qbx::writeNoQtSettings();
    QApplication app(argc, argv);
    QFileDialog dialog(nullptr, QStringLiteral("Otwórz plik wyników"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QDir::homePath());
    QTimer::singleShot(300, &dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
    return 0;
}
