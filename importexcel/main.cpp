// VDMImportExcel [argument]: "0" passes a workbook's first sheet through to
// importExcel/data.xml for the vacation-schedule module; any other argument is
// the definitions file of the mapping mode (default: configDef.ini beside the
// program).

#include "importexcel/ui/ImportWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    vdm::importexcel::ImportWindow window(arguments.value(1), QCoreApplication::applicationDirPath());
    window.show();
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    return app.exec();
}
