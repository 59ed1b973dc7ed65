#pragma once
#include "support/testsupport.h"
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/paths.h"
#include "platform/report/report.h"

// A small document template with every band, used by the report tests.
// A4, margins 10: page 1 holds title 20 + page header 10 + column header 8, then rows of
// 6 mm while a row and the column footer (8) fit above the page footer (8).
inline const char* kFixtureTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="fixture" title="测试单" size="10">
  <page size="A4" orientation="portrait" margins="10,10,10,10"/>
  <variables><var name="own">模板自带</var></variables>
  <reportTitle height="20">
    <text x="0" y="0" w="190" h="10" size="16" bold="true" align="center">[comName]</text>
    <text x="0" y="10" w="95" h="10">单号：[djh]</text>
    <text x="95" y="10" w="95" h="10">供应商：[ghsName]</text>
  </reportTitle>
  <pageHeader height="10">
    <text x="0" y="0" w="190" h="10">页眉 [djh]</text>
  </pageHeader>
  <columnHeader height="8">
    <text x="0" y="0" w="20" h="8" border="all">序号</text>
    <text x="20" y="0" w="100" h="8" border="all">商品名称</text>
    <text x="120" y="0" w="70" h="8" border="all">金额</text>
  </columnHeader>
  <data height="6" dataset="lines">
    <text x="0" y="0" w="20" h="6" border="all">[LINE]</text>
    <text x="20" y="0" w="100" h="6" border="all">[lines.g_name]</text>
    <text x="120" y="0" w="70" h="6" border="all" align="right">[lines.je|#,##0.00]</text>
  </data>
  <columnFooter height="8">
    <text x="0" y="0" w="120" h="8">本页小计</text>
    <text x="120" y="0" w="70" h="8" align="right">[SUM(lines.je)|#,##0.00]</text>
  </columnFooter>
  <summary height="10">
    <text x="0" y="0" w="120" h="10">合计 [SUM(lines.je)|#,##0.00]</text>
    <text x="120" y="0" w="70" h="10">共[COUNT(lines)]行</text>
  </summary>
  <pageFooter height="8">
    <text x="0" y="0" w="190" h="8" align="center">第[PAGE]页 共[PAGES]页</text>
  </pageFooter>
</report>
)";

// Writes a template into the report folder of the current data root.
inline void writeTemplate(const QString& name, const QString& text) {
  platform::paths::ensureDir(platform::paths::reportDir());
  QFile f(QDir(platform::paths::reportDir()).filePath(name));
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text.toUtf8());
}

// Goods lines: g_name "商品1" …, je = n + 0.25.
inline platform::report::ReportDataset fixtureLines(int count) {
  platform::report::ReportDataset d;
  d.columns = {QStringLiteral("g_name"), QStringLiteral("je")};
  for (int i = 1; i <= count; ++i)
    d.addRow({QStringLiteral("商品%1").arg(i), QString::number(i + 0.25, 'f', 2)});
  return d;
}

inline void setFixtureVariables(platform::report::Report& r) {
  r.setVariable(QStringLiteral("comName"), QStringLiteral("华安贸易有限公司"));
  r.setVariable(QStringLiteral("djh"), QStringLiteral("CJ23050610001"));
  r.setVariable(QStringLiteral("ghsName"), QStringLiteral("东方五金"));
}

// Source folder of the shipped templates.
using testing_support::shippedReportDir;
