/*
 * Looks up values in the database and feeds them to combo boxes. The lookups run through the data
 * module passed in; the box helpers work on plain string lists and know nothing of the tables.
 * searchAsTyped() adds a key filter to a box, which collects typed characters and lets
 * findTypedPlate() choose the entry.
 */
#include "kit/choices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "kit/tovikDM.h"

engine::Value lookupValue(TtovikDMForm& dm, const QString& sql, const engine::Params& params) {
  return dm.mainADOC.scalar(sql, params);
}

engine::Value lookupEqualText(TtovikDMForm& dm, const QString& table, const QString& what,
                              const QString& column, const QString& text) {
  // Table and column names come from the program's own descriptions; the
  // condition is the filter's own, its value a parameter.
  const QString from = QStringLiteral(" from [") + table + QStringLiteral("]");
  const engine::ResultSet shape =
      dm.mainADOC.describe(QStringLiteral("select [") + column + QStringLiteral("]") + from);
  QString condition;
  engine::Params params;
  // The filter is bound to the column's name and type, hence the describe() call first. toSql
  // fills the condition and its parameters together, and both must go into the same query.
  engine::Filter::cond(column, engine::Filter::Op::Eq, text)
      .bind(shape.columns, shape.types)
      ->toSql(&condition, &params);
  return dm.mainADOC.scalar(QStringLiteral("select [") + what + QStringLiteral("]") + from +
                                QStringLiteral(" where ") + condition,
                            params);
}

QStringList columnValues(TtovikDMForm& dm, const QString& table, const QString& column) {
  // Table and column names come from the program's own fixed lists.
  engine::Dataset& list = dm.ADODS_list;
  list.close();
  list.clearParams();
  list.setCommandText(QStringLiteral("select [") + column + QStringLiteral("] from [") + table +
                      QStringLiteral("]"));
  list.open();
  QStringList out;
  out.reserve(list.recordCount());
  for (int r = 0; r < list.recordCount(); ++r) out << list.value(r, 0).toString();
  list.close();
  return out;
}

QStringList plateNames(TtovikDMForm& dm) {
  return columnValues(dm, QStringLiteral("车辆档案"), QStringLiteral("车牌号码"));
}

QStringList driverNames(TtovikDMForm& dm) {
  return columnValues(dm, QStringLiteral("驾驶人员"), QStringLiteral("姓名"));
}

void fillChoices(QComboBox* box, const QStringList& items) {
  box->clear();
  box->addItems(items);
  // Adding items to an empty box selects the first one; this leaves the box without a choice.
  box->setCurrentIndex(-1);
}

void selectChoice(QComboBox* box, const QString& text) {
  // A text not in the list gives -1, which clears the choice.
  box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
}

namespace {

// What of a plate the typed letters are compared with: the text after its
// leading Chinese characters (the province).
QStringView afterProvince(const QString& plate) {
  // "京A12345" is compared as "A12345".
  qsizetype i = 0;
  while (i < plate.size() && plate[i].unicode() > 0x7f) ++i;
  return QStringView(plate).mid(i);
}

// Watches the box and its list, since the list receives the keys while it is open. The box is its
// parent and deletes it. The view is fetched once, so a view set later would not be watched.
class TypedSearch final : public QObject {
 public:
  explicit TypedSearch(QComboBox* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
    box->view()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && watched == box_) typed_.clear();
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // After a pause longer than the toolkit's keyboard interval, the next character starts a new
    // search.
    const bool fresh =
        !since_.isValid() || since_.elapsed() > QApplication::keyboardInputInterval();
    if (key->key() == Qt::Key_Backspace) {
      if (typed_.isEmpty() || fresh) return false;
      typed_.chop(1);
    } else {
      const QString text = key->text();
      if (text.size() != 1 || !(text[0].isLetterOrNumber() || text[0] == u'-') ||
          text[0].unicode() > 0x7f)
        return false;
      if (fresh) typed_.clear();
      typed_ += text;
    }
    since_.start();
    if (typed_.isEmpty()) return true;
    QStringList items;
    for (int i = 0; i < box_->count(); ++i) items << box_->itemText(i);
    const int found = findTypedPlate(items, typed_);
    // The key is still consumed and stays in typed_, so Backspace can take it back; the choice
    // does not move.
    if (found < 0) return true;
    // With the list open only its highlight moves, and the box keeps its choice until the user
    // confirms.
    if (box_->view()->isVisible())
      box_->view()->setCurrentIndex(box_->model()->index(found, box_->modelColumn()));
    else
      box_->setCurrentIndex(found);
    return true;
  }

 private:
  QComboBox* box_;
  QString typed_;
  QElapsedTimer since_;
};

}  // namespace

int findTypedPlate(const QStringList& plates, const QString& typed) {
  if (typed.isEmpty()) return -1;
  for (int i = 0; i < plates.size(); ++i)
    if (afterProvince(plates[i]).startsWith(typed, Qt::CaseInsensitive)) return i;
  // The second pass serves text that itself starts with the province, such as "京A". Running it
  // after the first lets a match behind the province win, even one further down the list.
  for (int i = 0; i < plates.size(); ++i)
    if (plates[i].startsWith(typed, Qt::CaseInsensitive)) return i;
  return -1;
}

void searchAsTyped(QComboBox* box) {
  new TypedSearch(box);
}
