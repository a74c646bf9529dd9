/*
 * Gathers database access in one object whose members are public and used in place. connect()
 * attaches mainADOC to the data file and comes first; callers then run statements on mainADOC
 * directly, as the warning completion dialog does, or work through a dataset. Each dataset is a
 * single object, so whatever state one borrower leaves in it is what the next one finds.
 */
#pragma once

#include <QString>

#include "engine/connection.h"
#include "engine/dataset.h"

// The data module: the one connection and every shared dataset with its
// command text. Windows borrow these datasets; none opens a connection.
class TtovikDMForm {
 public:
  TtovikDMForm();
  TtovikDMForm(const TtovikDMForm&) = delete;
  TtovikDMForm& operator=(const TtovikDMForm&) = delete;

  // Connects mainADOC to the data file with the database key.
  void connect(const QString& dataFile, const QString& key);

  // Keep this above the datasets: members are constructed in declaration order and destroyed in
  // reverse, so the connection exists before the first dataset and outlives the last one.
  engine::Connection mainADOC;

  engine::Dataset ADOQ_change;
  engine::Dataset ADODS_list;
  engine::Dataset ADODS_gzqx;
  engine::Dataset ADOQ_findsamery;
  engine::Dataset ADODS_gzry;
  engine::Dataset ADOQ_czqx;
  engine::Dataset ADOQ_findgzqx;
  engine::Dataset ADODS_clpp;
  engine::Dataset ADODS_clxh;
  engine::Dataset ADODS_cllx;
  engine::Dataset ADODS_clys;
  engine::Dataset ADODS_bmmc;
  engine::Dataset ADODS_clda;
  engine::Dataset ADODS_jsry;
  engine::Dataset ADODS_glsdj;
  engine::Dataset ADODS_clyj;
  engine::Dataset ADODS_yjlx;
  engine::Dataset ADODS_yjtx;
  engine::Dataset ADODS_listclyj;
  engine::Dataset ADODS_mrtx;
  engine::Dataset ADODS_wxfy;
  engine::Dataset ADODS_rlfy;
  engine::Dataset ADODS_xcfy;
  engine::Dataset ADODS_ylfy;
  engine::Dataset ADODS_ltfy;
  engine::Dataset ADODS_bxfy;
  engine::Dataset ADODS_nsfy;
  engine::Dataset ADODS_glfy;
  engine::Dataset ADODS_pkfy;
  engine::Dataset ADODS_qtfy;
  engine::Dataset ADODS_fyhj;
  engine::Dataset ADODS_listclda;
  engine::Dataset ADODS_wzjl;
  engine::Dataset ADODS_sgjl;
  engine::Dataset ADODS_wxdj;
  engine::Dataset ADODS_wxqc;
  engine::Dataset ADODS_ccdj;
  engine::Dataset ADODS_hcdj;
  engine::Dataset ADOQ_pcdhxx;
  engine::Dataset ADODS_xzcl;
  engine::Dataset ADOQ_cphmxx;
  engine::Dataset ADOQ_clccjl;
  engine::Dataset ADOQ_cljyjl;
  engine::Dataset ADOQ_clwxjl;
  engine::Dataset ADODS_cljrtx;
  engine::Dataset ADOQ_clyjtx;
  engine::Dataset ADOQ_clbyjl;
};
