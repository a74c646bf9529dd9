#include "kit/describedwindow.h"

DescribedWindow::DescribedWindow(AppContext& ctx, const FormSpec& spec, QWidget* parent,
                                 const DescribedForm::Beside& beside)
    : QDialog(parent), form_(ctx, spec, this, beside) {}
