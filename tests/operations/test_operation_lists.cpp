// The six printed lists of the dispatch, return, repair, pick-up, violation
// and accident registers, checked on the renderer's output: what "打印"
// previews, against small golden files of the first page.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <map>
#include <set>

#include "operations/ccjl.h"
#include "operations/hcjl.h"
#include "operations/operations_fixture.h"
#include "operations/qcjl.h"
#include "operations/sgjl.h"
#include "operations/wxjl.h"
#include "operations/wzjl.h"
#include "reports/mypreview.h"
#include "reports/render/output.h"
#include "support/figures.h"

namespace {

using reports::PageItem;

struct ListCase {
  const char* name;  // also the golden file's
  RegisterWindow* (*reg)(OperationsWindows&);
  const char* table;
  const char* insert;  // one row of the register's table, with :d its date
  const char* title;
  double sideMargin;
  QStringList headings;
  std::vector<double> widthsPx;
  const char* summary;  // the box's text for the row, null: no box
  const char* emptySummary;
};

QStringList u(std::initializer_list<const char*> texts) {
  QStringList out;
  for (const char* t : texts) out << QString::fromUtf8(t);
  return out;
}

const std::vector<ListCase>& lists() {
  static const std::vector<ListCase> cases = {
      {"ccdj",
       [](OperationsWindows& o) -> RegisterWindow* { return o.ccjl; },
       "出车登记",
       "insert into [出车登记] ([派车单号],[车牌号码],[驾驶员],[出车时间],[用车人],[目的地],"
       "[出车原因]) values('P1','京A1','张三',:d || ' 08:30:00','王经理','首都机场','接送客户')",
       "出车统计表",
       10,
       u({"派车单号", "车牌号码", "驾驶员", "出车时间", "用车人", "目的地", "出车原因"}),
       {80, 80, 80, 120, 80, 120, 150},
       nullptr,
       nullptr},
      {"hcdj",
       [](OperationsWindows& o) -> RegisterWindow* { return o.hcjl; },
       "回车登记",
       "insert into [回车登记] ([派车单号],[车牌号码],[驾驶员],[回车时间],[回车里程],[本次行程],"
       "[出车天数],[费用总额]) values('P1','京A1','张三',:d || ' 18:00:00',1150,350,'1',120.5)",
       "回车统计表",
       14,
       u({"派车单号", "车牌号码", "驾驶员", "回车时间", "回车里程", "本次行程", "出车天数",
          "费用总额"}),
       {80, 80, 80, 120, 80, 80, 80, 80},
       "行程合计：350    费用合计：120.50",
       "行程合计：0    费用合计：0.00"},
      {"wxdj",
       [](OperationsWindows& o) -> RegisterWindow* { return o.wxjl; },
       "维修登记",
       "insert into [维修登记] ([车牌号码],[修理厂],[联系电话],[送修日期],[经手人],[预计取车],"
       "[预计费用],[送修原因]) values('京A1','城东修理厂','010-1234',:d,'赵六',:d,800,'刹车异响')",
       "车辆送修统计表",
       10,
       u({"车牌号码", "修理厂", "联系电话", "送修日期", "经手人", "预计取车", "预计费用",
          "送修原因"}),
       {80, 100, 80, 80, 80, 80, 80, 130},
       nullptr,
       nullptr},
      {"wxqc",
       [](OperationsWindows& o) -> RegisterWindow* { return o.qcjl; },
       "维修取车",
       "insert into [维修取车] ([车牌号码],[经手人],[取车日期],[维保费用],[维保里程],[维保项目],"
       "[使用材料]) values('京A1','赵六',:d,765.4,'30000','更换刹车片','刹车片一套')",
       "维修取车统计表",
       10,
       u({"车牌号码", "经手人", "取车日期", "维保费用", "维保里程", "维保项目", "使用材料"}),
       {80, 80, 80, 80, 80, 100, 210},
       "维保费用合计：765.40",
       "维保费用合计：0.00"},
      {"wzjl",
       [](OperationsWindows& o) -> RegisterWindow* { return o.wzjl; },
       "违章记录",
       "insert into [违章记录] ([车牌号码],[驾驶员],[违章项目],[违章日期],[罚款],[扣分],"
       "[违章地点]) values('京A1','张三','超速',:d,200,'3(待核)','长安街')",
       "车辆违章记录",
       14,
       u({"车牌号码", "驾驶员", "违章项目", "违章日期", "罚款", "扣分", "违章地点"}),
       {80, 80, 80, 80, 80, 80, 200},
       "罚款合计：200.00",
       "罚款合计：0.00"},
      {"sgjl",
       [](OperationsWindows& o) -> RegisterWindow* { return o.sgjl; },
       "事故记录",
       "insert into [事故记录] ([事故编号],[车牌号码],[驾驶员],[事故日期],[发生地点],"
       "[保险赔偿金额],[处理结果]) values('S-1','京A1','张三',:d,'三环路',5000,'保险理赔')",
       "车辆事故记录",
       10,
       u({"事故编号", "车牌号码", "驾驶员", "事故日期", "发生地点", "保险赔偿", "处理结果"}),
       {80, 80, 80, 80, 120, 80, 190},
       "保险赔偿金额合计：5000.00",
       "保险赔偿金额合计：0.00"},
  };
  return cases;
}

class OperationListsTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    app.session.setOrganisationName(QStringLiteral("华东运输有限公司"));
  }
  RegisterWindow* reg(const ListCase& c) { return c.reg(w()); }
  void insert(const ListCase& c, const char* date) {
    app.exec(QString::fromUtf8(c.insert), {{QStringLiteral("d"), QString::fromUtf8(date)}});
  }
  // "打印" in the register, after step narrowed it; what the preview shows.
  reports::RenderedReport print(const ListCase& c, const std::function<void()>& step = {}) {
    reports::RenderedReport shown;
    inRegister(reg(c), [&] {
      if (step) step();
      app.doubles.modal.then([&](QDialog* d) { shown = qobject_cast<TMavoPreview*>(d)->report(); });
      click(reg(c)->button(QStringLiteral("打印")));
    });
    return shown;
  }
  static std::vector<const PageItem*> items(const reports::Page& p, PageItem::Role role) {
    std::vector<const PageItem*> out;
    for (const auto& item : p.items)
      if (item.role == role) out.push_back(&item);
    return out;
  }
  static std::vector<const PageItem*> items(const reports::RenderedReport& r, PageItem::Role role) {
    std::vector<const PageItem*> out;
    for (const auto& p : r.pages)
      for (const PageItem* i : items(p, role)) out.push_back(i);
    return out;
  }
  static QStringList texts(const std::vector<const PageItem*>& list) {
    QStringList out;
    for (const PageItem* i : list) out << i->text;
    return out;
  }
  // A page as text: a line per item, its role, ruled or not, its
  // rectangle in tenths of a millimetre and its text.
  static QString dump(const reports::Page& page) {
    static const char* roles[] = {"title", "titleline", "heading", "cell", "summary", "fixed"};
    QString out;
    for (const auto& i : page.items)
      out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                 .arg(QString::fromLatin1(roles[int(i.role)]))
                 .arg(i.border ? QStringLiteral("ruled") : QStringLiteral("plain"))
                 .arg(qRound(i.rect.left() * 10))
                 .arg(qRound(i.rect.top() * 10))
                 .arg(qRound(i.rect.width() * 10))
                 .arg(qRound(i.rect.height() * 10))
                 .arg(i.text);
    return out;
  }
  static QString golden(const char* name) {
    return QDir(QString::fromUtf8(QT_TESTCASE_SOURCEDIR))
        .filePath(QStringLiteral("operations/golden/%1.txt").arg(QString::fromLatin1(name)));
  }
};

// Each list from its register: the title, the margins, the headings and
// cells in their designed widths, the summary box across the table.
TEST_F(OperationListsTest, EachListPrintsItsRegisterAsDesigned) {
  for (const ListCase& c : lists()) {
    SCOPED_TRACE(c.name);
    insert(c, "2026-12-10");
    const reports::RenderedReport r = print(c);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.paperMm, QSizeF(210, 297));
    EXPECT_EQ(r.margins.top, 10);
    EXPECT_EQ(r.margins.bottom, 10);
    EXPECT_EQ(r.margins.left, c.sideMargin);
    EXPECT_EQ(r.margins.right, c.sideMargin);

    const auto title = items(r, PageItem::Role::Title);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0]->text, QStringLiteral("华东运输有限公司") + QString::fromUtf8(c.title));
    EXPECT_NEAR(title[0]->rect.height(), 10.6, 1e-6);
    EXPECT_TRUE(title[0]->font.bold());
    EXPECT_EQ(title[0]->font.pointSizeF(), 16);

    const auto headings = items(r, PageItem::Role::Heading);
    EXPECT_EQ(texts(headings), c.headings);
    const auto cells = items(r, PageItem::Role::Cell);
    ASSERT_EQ(cells.size(), c.widthsPx.size());
    double x = c.sideMargin, width = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      const double mm = c.widthsPx[i] * 25.4 / 96;
      EXPECT_NEAR(headings[i]->rect.left(), x, 1e-6) << i;
      EXPECT_NEAR(headings[i]->rect.width(), mm, 1e-6) << i;
      EXPECT_NEAR(headings[i]->rect.height(), 6.6, 1e-6);
      EXPECT_NEAR(cells[i]->rect.left(), x, 1e-6) << i;
      EXPECT_NEAR(cells[i]->rect.width(), mm, 1e-6) << i;
      EXPECT_NEAR(cells[i]->rect.top(), headings[i]->rect.bottom(), 1e-6);
      EXPECT_NEAR(cells[i]->rect.height(), 6.6, 1e-6);
      EXPECT_TRUE(headings[i]->border && cells[i]->border);
      EXPECT_EQ(cells[i]->font.pointSizeF(), 9);
      x += mm;
      width += mm;
    }
    // 680 px in the lists with 14 mm margins, 710 px in the others.
    EXPECT_NEAR(width, c.sideMargin == 14 ? 179.917 : 187.854, 1e-3);

    const auto summary = items(r, PageItem::Role::Summary);
    if (!c.summary) {
      EXPECT_TRUE(summary.empty());
    } else {
      ASSERT_EQ(summary.size(), 1u);
      EXPECT_EQ(summary[0]->text, QString::fromUtf8(c.summary));
      EXPECT_TRUE(summary[0]->border);
      EXPECT_NEAR(summary[0]->rect.left(), c.sideMargin, 1e-6);
      EXPECT_NEAR(summary[0]->rect.width(), width, 1e-6);  // meets the table's rulings
      EXPECT_NEAR(summary[0]->rect.top(), cells[0]->rect.bottom(), 1e-6);
      EXPECT_NEAR(summary[0]->rect.height(), 6.6, 1e-6);
    }

    // LUMORA_GOLDEN_OUT=folder writes each first page as text and the list
    // as PDF there, to look at and to renew the golden files from.
    const QString actual = dump(r.pages[0]);
    if (!qEnvironmentVariableIsEmpty("LUMORA_GOLDEN_OUT")) {
      QFile out(QDir(qEnvironmentVariable("LUMORA_GOLDEN_OUT"))
                    .filePath(QString::fromLatin1(c.name) + QStringLiteral(".txt")));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(actual.toUtf8());
      EXPECT_TRUE(reports::writePdf(
          r, out.fileName().replace(QStringLiteral(".txt"), QStringLiteral(".pdf")), nullptr));
    }
    QFile file(golden(c.name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << golden(c.name).toStdString();
    EXPECT_EQ(actual, QString::fromUtf8(file.readAll()));
  }
}

// "查询" narrows what is printed, and the sums cover only those rows; the
// rows print in the register's order.
TEST_F(OperationListsTest, AFilteredRegisterPrintsOnlyItsRows) {
  for (const ListCase& c : lists()) {
    SCOPED_TRACE(c.name);
    insert(c, "2026-12-10");
    insert(c, "2026-12-03");
    insert(c, "2026-11-20");  // before the default range
    app.exec(QStringLiteral("update [%1] set [车牌号码]='沪B2' where [编号]=2")
                 .arg(QString::fromUtf8(c.table)));
    const reports::RenderedReport all = print(c);
    const int column = c.headings.indexOf(QStringLiteral("车牌号码"));
    QStringList plates;
    for (const PageItem* i : items(all, PageItem::Role::Cell))
      if (i->rect.left() == items(all, PageItem::Role::Heading)[size_t(column)]->rect.left())
        plates << i->text;
    EXPECT_EQ(plates, u({"沪B2", "京A1"}));  // by date, as the register shows them

    const reports::RenderedReport narrowed = print(c, [&] {
      selectChoice(reg(c)->plateList(), QStringLiteral("京A1"));
      click(reg(c)->queryButton());
    });
    std::set<int> rows;
    for (const PageItem* i : items(narrowed, PageItem::Role::Cell)) rows.insert(i->row);
    EXPECT_EQ(rows.size(), 1u);
    if (c.summary) {
      EXPECT_EQ(texts(items(narrowed, PageItem::Role::Summary)),
                QStringList{QString::fromUtf8(c.summary)});
    }
  }
}

// The largest figures the entry forms take (15 digits) print whole in
// every list's cells and in its sums.
TEST_F(OperationListsTest, TheLargestFiguresPrintWhole) {
  const std::map<std::string, const char*> figures = {
      {"hcdj", "update [回车登记] set [回车里程]=:n,[本次行程]=:n,[费用总额]=:m"},
      {"wxdj", "update [维修登记] set [预计费用]=:m"},
      {"wxqc", "update [维修取车] set [维保费用]=:m,[维保里程]=:n"},
      {"wzjl", "update [违章记录] set [罚款]=:m"},
      {"sgjl", "update [事故记录] set [保险赔偿金额]=:m"},
  };
  for (const ListCase& c : lists()) {
    SCOPED_TRACE(c.name);
    insert(c, "2026-12-10");
    insert(c, "2026-12-11");
    const auto update = figures.find(c.name);
    if (update != figures.end())
      app.exec(QString::fromUtf8(update->second),
               {{QStringLiteral("n"), qint64(999999999999999)},
                {QStringLiteral("m"), QStringLiteral("999999999999999.99")}});
    const reports::RenderedReport r = print(c);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(testsupport::figuresNotFitting(r).join(u'\n').toStdString(), "");
    if (update == figures.end()) continue;
    // A cell of the first row holding the largest amount, and the sums.
    QStringList printed;
    for (const PageItem* h : items(r, PageItem::Role::Heading))
      printed << testsupport::printedIn(
          r.pages[0], QRectF(h->rect.left(), h->rect.bottom(), h->rect.width(), h->rect.height()));
    EXPECT_TRUE(printed.contains(QStringLiteral("1000000000000000.00")))
        << printed.join(u' ').toStdString();
    if (c.summary) {
      const QString sums = texts(items(r, PageItem::Role::Summary)).join(QString());
      EXPECT_TRUE(sums.contains(QStringLiteral("2000000000000000.00"))) << sums.toStdString();
    }
  }
}

// An empty organisation name leaves the fixed title; an empty register
// prints one page with one empty ruled row and zero sums.
TEST_F(OperationListsTest, EmptyNameAndEmptyRegister) {
  app.session.setOrganisationName(QString());
  for (const ListCase& c : lists()) {
    SCOPED_TRACE(c.name);
    const reports::RenderedReport r = print(c);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(texts(items(r, PageItem::Role::Title)), QStringList{QString::fromUtf8(c.title)});
    EXPECT_EQ(texts(items(r, PageItem::Role::Heading)), c.headings);
    const auto cells = items(r, PageItem::Role::Cell);
    ASSERT_EQ(cells.size(), c.headings.size());
    for (const PageItem* i : cells) {
      EXPECT_TRUE(i->text.isEmpty());
      EXPECT_TRUE(i->border);
    }
    if (c.emptySummary) {
      EXPECT_EQ(texts(items(r, PageItem::Role::Summary)),
                QStringList{QString::fromUtf8(c.emptySummary)});
    }
  }
}

// Many rows: the headings on every page, the title on the first only, the
// summary once after the last row; no page number anywhere.
TEST_F(OperationListsTest, AMultiPageListHasItsTitleAndSummaryOnce) {
  const ListCase& c = lists()[1];  // the return list, with two sums
  for (int i = 0; i < 90; ++i) insert(c, "2026-12-10");
  const reports::RenderedReport r = print(c);
  ASSERT_GE(r.pages.size(), 3u);
  for (size_t p = 0; p < r.pages.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(texts(items(r.pages[p], PageItem::Role::Heading)), c.headings);
    EXPECT_EQ(items(r.pages[p], PageItem::Role::Title).size(), p == 0 ? 1u : 0u);
    EXPECT_EQ(items(r.pages[p], PageItem::Role::Summary).size(), p + 1 == r.pages.size() ? 1u : 0u);
    for (const auto& item : r.pages[p].items) EXPECT_LE(item.rect.bottom(), 297 - 10 + 1e-6);
    EXPECT_EQ(items(r.pages[p], PageItem::Role::Fixed).size(), 0u);
  }
  EXPECT_EQ(items(r, PageItem::Role::Cell).size(), 90u * 8);
  EXPECT_EQ(texts(items(r, PageItem::Role::Summary)),
            QStringList{QStringLiteral("行程合计：31500    费用合计：10845.00")});
}

}  // namespace
