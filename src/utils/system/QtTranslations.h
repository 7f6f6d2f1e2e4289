#pragma once
// Qt's own texts (standard buttons, file and print dialogs) in Simplified
// Chinese, from the translations installed with Qt.

namespace TQtTranslations {

// Loads Qt's zh_CN catalogues into the running application once; false when
// none is installed (the texts then stay in English).
bool InstallChinese();

} // namespace TQtTranslations
