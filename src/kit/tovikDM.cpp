/*
 * Sets up the datasets that the program's windows share, all over the one connection mainADOC. The
 * constructor gives each its name and SQL text, then ties nearly all of them to the table their
 * rows belong to, and last gives the vehicle datasets a key of their own. connect() then points
 * the connection at a data file. A new dataset therefore needs an initialiser and, if its rows are
 * to be filtered, edited or deleted, an entry in the table list as well.
 */
#include "kit/tovikDM.h"

#include "logic/schema.h"

// Uses the member's name twice, as the member to initialise and, through #name, as the name the
// dataset is given. DS(ADODS_clpp, "…") becomes ADODS_clpp(mainADOC, "ADODS_clpp", "…") with both
// texts as QStringLiteral, so renaming a member renames its dataset too.
#define DS(name, text) name(mainADOC, QStringLiteral(#name), QStringLiteral(text))

// A word after a colon, such as :czry or :cphm, is a parameter given by name through setParam(),
// as the body does for ADOQ_clbyjl. Several datasets may read the same table with different
// columns, order or conditions: 出车登记 is behind ADODS_ccdj, ADOQ_pcdhxx and ADOQ_clccjl, so each
// window can keep its own current row and filter.
TtovikDMForm::TtovikDMForm()
    : DS(ADOQ_change, ""),
      DS(ADODS_list, ""),
      DS(ADODS_gzqx, "select * from [操作权限集合表]"),
      DS(ADOQ_findsamery, "select * from [操作人员] where [操作人员]=:czry"),
      DS(ADODS_gzry, "select [操作人员] from [操作人员] where [操作人员]<>'超级用户'"),
      DS(ADOQ_czqx,
         "select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] where "
         "[操作人员]=:czry"),
      DS(ADOQ_findgzqx,
         "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and "
         "[系统功能名称]=:gnmc"),
      DS(ADODS_clpp, "select * from [车辆品牌]"),
      DS(ADODS_clxh, "select * from [车辆型号]"),
      DS(ADODS_cllx, "select * from [车辆类型]"),
      DS(ADODS_clys, "select * from [车辆颜色]"),
      DS(ADODS_bmmc, "select * from [部门名称]"),
      DS(ADODS_clda, "select * from [车辆档案] order by [车牌号码]"),
      DS(ADODS_jsry, "select * from [驾驶人员] order by [姓名]"),
      DS(ADODS_glsdj, "select * from [公里数登记] order by [登记日期] DESC"),
      DS(ADODS_clyj, "select * from [车辆预警] order by [提醒时间]"),
      DS(ADODS_yjlx, "select * from [预警类型]"),
      DS(ADODS_yjtx, "select * from [预警提醒]"),
      DS(ADODS_listclyj, "select * from [车辆预警]"),
      // Overdue first, then by how soon (logic/reminders writes 排序).
      DS(ADODS_mrtx, "select * from [每日提醒] order by [排序],[提醒时间]"),
      DS(ADODS_wxfy, "select * from [维修费用] order by [日期]"),
      DS(ADODS_rlfy, "select * from [燃料费用] order by [日期]"),
      DS(ADODS_xcfy, "select * from [洗车费用] order by [日期]"),
      DS(ADODS_ylfy, "select * from [养路费用] order by [日期]"),
      DS(ADODS_ltfy, "select * from [轮胎费用] order by [日期]"),
      DS(ADODS_bxfy, "select * from [保险费用] order by [日期]"),
      DS(ADODS_nsfy, "select * from [年审费用] order by [日期]"),
      DS(ADODS_glfy, "select * from [过路费用] order by [日期]"),
      DS(ADODS_pkfy, "select * from [蓬靠费用] order by [日期]"),
      DS(ADODS_qtfy, "select * from [其它费用] order by [日期]"),
      DS(ADODS_fyhj, "select * from [费用合计] order by [车牌号码]"),
      DS(ADODS_listclda, "select * from [车辆档案]"),
      DS(ADODS_wzjl, "select * from [违章记录] order by [违章日期]"),
      DS(ADODS_sgjl, "select * from [事故记录] order by [事故日期]"),
      DS(ADODS_wxdj, "select * from [维修登记] order by [送修日期]"),
      DS(ADODS_wxqc, "select * from [维修取车] order by [取车日期]"),
      DS(ADODS_ccdj, "select * from [出车登记] order by [出车时间]"),
      DS(ADODS_hcdj, "select * from [回车登记] order by [回车时间]"),
      DS(ADOQ_pcdhxx, "select * from [出车登记] where [派车单号]=:pcdh"),
      DS(ADODS_xzcl,
         "select [车牌号码],[驾驶员],[车辆品牌],[车辆类型],[所属部门] from [车辆档案] order by "
         "[车牌号码]"),
      DS(ADOQ_cphmxx, "select * from [车辆档案] where [车牌号码]=:cphm"),
      DS(ADOQ_clccjl,
         "select * from [出车登记] where [车牌号码]=:cphm and [出车时间]>=:time1 and "
         "[出车时间]<=:time2 order by [出车时间]"),
      DS(ADOQ_cljyjl,
         "select * from [燃料费用] where [车牌号码]=:cphm and [日期]>=:time1 and [日期]<=:time2 "
         "order by [日期]"),
      DS(ADOQ_clwxjl,
         "select * from [维修登记] where [车牌号码]=:cphm and [送修日期]>=:time1 and "
         "[送修日期]<=:time2 order by [送修日期]"),
      DS(ADODS_cljrtx, "select * from [车辆今日提醒] order by [排序],[提醒时间]"),
      DS(ADOQ_clyjtx, "select * from [车辆预警] where [车牌号码]=:cphm"),
      DS(ADOQ_clbyjl,
         "select * from [保养记录] where [车牌号码]=:cphm order by [完成日期] DESC,[编号] DESC") {
  ADOQ_czqx.setBatchMode(true);
  // No vehicle until the panel shows one.
  ADOQ_clbyjl.setParam(QStringLiteral("cphm"), QString());

  // The table behind each dataset whose rows are edited, deleted or
  // filtered: a declared dataset reads its filtered rows through a WHERE and
  // writes by the table's declared key; tables without one are addressed by
  // rowid.
  const struct {
    // Points at the member itself, so the settings made in the loop below reach the dataset the
    // windows use.
    engine::Dataset* ds;
    const char* table;
  } tables[] = {
      {&ADODS_gzqx, "操作权限集合表"},
      {&ADOQ_findsamery, "操作人员"},
      {&ADODS_gzry, "操作人员"},
      {&ADOQ_czqx, "工作人员操作权限"},
      {&ADOQ_findgzqx, "工作人员操作权限"},
      {&ADODS_clpp, "车辆品牌"},
      {&ADODS_clxh, "车辆型号"},
      {&ADODS_cllx, "车辆类型"},
      {&ADODS_clys, "车辆颜色"},
      {&ADODS_bmmc, "部门名称"},
      {&ADODS_clda, "车辆档案"},
      {&ADODS_jsry, "驾驶人员"},
      {&ADODS_glsdj, "公里数登记"},
      {&ADODS_clyj, "车辆预警"},
      {&ADODS_yjlx, "预警类型"},
      {&ADODS_yjtx, "预警提醒"},
      {&ADODS_listclyj, "车辆预警"},
      {&ADODS_mrtx, "每日提醒"},
      {&ADODS_wxfy, "维修费用"},
      {&ADODS_rlfy, "燃料费用"},
      {&ADODS_xcfy, "洗车费用"},
      {&ADODS_ylfy, "养路费用"},
      {&ADODS_ltfy, "轮胎费用"},
      {&ADODS_bxfy, "保险费用"},
      {&ADODS_nsfy, "年审费用"},
      {&ADODS_glfy, "过路费用"},
      {&ADODS_pkfy, "蓬靠费用"},
      {&ADODS_qtfy, "其它费用"},
      {&ADODS_fyhj, "费用合计"},
      {&ADODS_listclda, "车辆档案"},
      {&ADODS_wzjl, "违章记录"},
      {&ADODS_sgjl, "事故记录"},
      {&ADODS_wxdj, "维修登记"},
      {&ADODS_wxqc, "维修取车"},
      {&ADODS_ccdj, "出车登记"},
      {&ADODS_hcdj, "回车登记"},
      {&ADOQ_pcdhxx, "出车登记"},
      {&ADODS_xzcl, "车辆档案"},
      {&ADOQ_cphmxx, "车辆档案"},
      {&ADOQ_clccjl, "出车登记"},
      {&ADOQ_cljyjl, "燃料费用"},
      {&ADOQ_clwxjl, "维修登记"},
      {&ADODS_cljrtx, "车辆今日提醒"},
      {&ADOQ_clyjtx, "车辆预警"},
      {&ADOQ_clbyjl, "保养记录"},
  };
  // ADOQ_change and ADODS_list are not in the list and get no table here; the other datasets each
  // have one entry.
  for (const auto& t : tables) {
    const QString table = QString::fromUtf8(t.table);
    // The key comes from the schema and is not repeated here, so a table named in the list has to
    // be known to logic::tableDef() under exactly that name.
    t.ds->setTable(table, logic::tableDef(table).rowKey());
  }
  // Vehicles have no 编号: they are changed and deleted by their plate as
  // read, never by a rowid that a delete may hand to another vehicle.
  const QString cphm = QStringLiteral("车牌号码");
  // Has to follow the loop, which has already given these four the schema's row key; this call
  // sets the plate in its place. Another dataset over 车辆档案 belongs in both lists, and its SELECT
  // must include 车牌号码, as the short column list of ADODS_xzcl does.
  for (engine::Dataset* ds : {&ADODS_clda, &ADODS_listclda, &ADODS_xzcl, &ADOQ_cphmxx})
    ds->setTableKeyedBy(QStringLiteral("车辆档案"), cphm);
}

#undef DS

// Closes the current connection before opening the next, so it can also be used to change to
// another data file. The datasets were built on mainADOC, which is why the same object is
// reconnected and not replaced.
void TtovikDMForm::connect(const QString& dataFile, const QString& key) {
  mainADOC.disconnect();
  mainADOC.connect(dataFile, key);
}
