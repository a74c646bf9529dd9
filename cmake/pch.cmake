# Precompiled headers: the Qt and standard headers that most files include,
# parsed once per Qt level instead of once per file. Each level is compiled
# per library and reused by the targets above it whose flags match: GCC
# refuses a precompiled header built with a macro the user lacks (the
# engine's SQLITE_HAS_CODEC, a Qt module's QT_..._LIB) or with other code
# flags, and CMake's -Winvalid-pch makes that an error here.
set(lumora_pch_core
  <algorithm> <functional> <memory> <optional> <stdexcept> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QMap> <QObject> <QPointer> <QSet> <QString> <QStringList> <QVariant>)
set(lumora_pch_gui ${lumora_pch_core}
  <QColor> <QFont> <QFontMetricsF> <QImage> <QPainter> <QPixmap>)
set(lumora_pch_widgets ${lumora_pch_gui}
  <QApplication> <QComboBox> <QDialog> <QHBoxLayout> <QLabel> <QLineEdit>
  <QPrinter> <QPushButton> <QTabWidget> <QToolButton> <QVBoxLayout> <QWidget>)
set(lumora_pch_tests ${lumora_pch_widgets}
  <gtest/gtest.h> <QTemporaryDir> <QTest>)

# Compiles the headers of level (core, gui, widgets, tests) for target.
function(lumora_pch target level)
  target_precompile_headers(${target} PRIVATE ${lumora_pch_${level}})
endfunction()

# Lets each of the targets use the precompiled headers of from.
function(lumora_reuse_pch from)
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endforeach()
endfunction()
