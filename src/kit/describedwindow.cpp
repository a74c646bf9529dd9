#include "kit/describedwindow.h"

DescribedWindow::DescribedWindow(AppContext& ctx, const FormSpec& spec, QWidget* parent)
    : QDialog(parent), form_(ctx, spec, this) {}
