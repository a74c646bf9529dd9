#pragma once

#include <QDialog>
#include <QIcon>
#include <QStringList>
#include <QVector>
#include <functional>

#include "kit/context.h"
#include "kit/datagrid.h"
#include "kit/tovikDM.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class ListReport;
class RecordForm;
class RegisterWindow;

// A drop-down of the query row beyond the plate list: a first entry that
// means "all" and then the values of a list; a chosen value keeps the rows
// whose column equals it.
struct QueryList {
  QString caption;  // label before it, e.g. "驾驶人员："
  QString allText;  // e.g. "所有人员"
  QString column;   // compared with the chosen value
  std::function<QStringList(TtovikDMForm&)> values;
};

// A tool bar button after the six shared ones, as wide as its caption
// needs.
struct ExtraButton {
  QString caption;
  std::function<void(RegisterWindow&)> action;
  QIcon icon{};  // none: a tile with the caption's first character
};

// What distinguishes one register from another: its dataset, its query row,
// its grid layout, its entry form and report, and what it does beyond the
// shared behaviour. Everything else a register does is shared.
struct RegisterDescriptor {
  enum class Query { DateRange, FreeText };
  // The parts of a date-range query row, placed in the order given.
  enum class QueryPart { Dates, Plate, Lists };

  QString caption;
  QString addCaption = QStringLiteral("增加登记");
  engine::Dataset TtovikDMForm::*dataset = nullptr;
  QVector<int> widths;  // by column position; 0 hides a column
  Query query = Query::DateRange;
  // Date-range kind: the date column, and whether it holds times of day
  // (then the range runs from D1 00:00:00 to D2 23:59:59).
  QString dateColumn;
  bool dateTime = false;
  QString plateColumn = QStringLiteral("车牌号码");
  QString dateCaption = QStringLiteral("查询日期：");
  QVector<QueryList> queryLists;
  QVector<QueryPart> queryOrder = {QueryPart::Dates, QueryPart::Plate, QueryPart::Lists};
  // Free-text kind: the prompt and the columns searched.
  QString searchPrompt;
  QStringList searchColumns;
  // The delete question; empty for registers that delete without asking.
  QString deleteQuestion = QStringLiteral("删除后将不能恢复，确定删除吗？");
  // How the current row is deleted once confirmed; empty = through the
  // dataset.
  std::function<void(TtovikDMForm&, engine::Dataset&)> deleteRow;
  // The entry form "增加" and "修改" open, and the report "打印" shows.
  RecordForm* entryForm = nullptr;
  ListReport* report = nullptr;
  // "打印": the report's title becomes the organisation name followed by
  // this text; empty keeps the report's designed title.
  QString printTitle;
  // "打印" of the register's own instead of the report over the dataset,
  // for the current row: nothing happens on an empty list.
  std::function<void(RegisterWindow&)> print;
  // Further datasets of the data module closed when the register is left.
  QVector<engine::Dataset TtovikDMForm::*> closedOnLeaving;
  QVector<ExtraButton> extraButtons;
};

// A register: a modal list window over one shared dataset with the tool
// bar, the query row and the grid. A register window of the program is
// this frame with its descriptor and its links.
class RegisterWindow : public QDialog {
  Q_OBJECT

 public:
  RegisterWindow(AppContext& ctx, RegisterDescriptor descriptor, QWidget* parent = nullptr);

  // The open-register sequence after the gate: open the dataset, default
  // range, titles, widths, query row, then show modally.
  void openRegister();
  // The same with another descriptor, kept until the next one (one window
  // serving several tables).
  void openRegister(const RegisterDescriptor& descriptor);
  // Centre the titles and set the widths again (after a save reopened the
  // dataset).
  void applyLayout();
  // Reopen the dataset keeping its filter, then apply the layout: what an
  // entry form opened from here does after a save. Nothing while the
  // register is closed.
  void refreshAfterSave();

  engine::Dataset& dataset() const { return ctx_.dm.*(desc_.dataset); }
  const RegisterDescriptor& descriptor() const { return desc_; }
  DataGrid* grid() const { return grid_; }
  QToolButton* button(const QString& caption) const;
  QDateEdit* startDate() const { return start_; }
  QDateEdit* endDate() const { return end_; }
  QComboBox* plateList() const { return plates_; }
  QLineEdit* searchBox() const { return search_; }
  QPushButton* queryButton() const { return query_; }

  // "查询": the date-range filter or the free-text search.
  void runQuery();

  // Links made once the windows exist.
  void setEntryForm(RecordForm* form) { desc_.entryForm = form; }
  void setReport(ListReport* report) { desc_.report = report; }
  RecordForm* entryForm() const { return desc_.entryForm; }
  // The drop-down of the n-th extra query list.
  QComboBox* queryList(int n) const { return lists_.value(n); }

 protected:
  // Hooks for the buttons; the defaults do the shared behaviour.
  void addRecord();
  void modifyRecord();
  void deleteRecord();
  void printRecords();
  void exportRecords();
  // The list of plates of the query row, "所有车辆" first.
  void fillPlateList();

  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void leave();

  AppContext& ctx_;

 private:
  void prepareOpening();
  void buildToolBar();
  void buildQueryRow();
  void fillQueryLists();
  void buildExtraButtons();
  void orderTabs();
  void describe(const RegisterDescriptor& descriptor);
  // For a dataset keyed by a column's value: false, after an error box of
  // the key's name and refusal, when the current row's key is null.
  bool keyIsSet(const QString& refusal);
  engine::Filter dateRangeFilter(const QString& d1, const QString& d2) const;

  RegisterDescriptor desc_;
  QVector<QToolButton*> buttons_;
  QVector<QToolButton*> extraButtons_;
  QWidget* toolPanel_ = nullptr;
  DataGrid* grid_ = nullptr;
  QDateEdit* start_ = nullptr;
  QDateEdit* end_ = nullptr;
  QComboBox* plates_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* query_ = nullptr;
  QWidget* queryRow_ = nullptr;
  QVector<QComboBox*> lists_;
};
