#!/usr/bin/env python3
"""Writes src/data/TableEntities.h and .cpp from the carried schema script.

The row class of a table lists the table's columns, in stored order, as
Q_PROPERTY members of the same names. Run it after a column is added to
src/resources/res/SQL_Schema (and add the class name below for a new table):

    python3 tools/gen_table_entities.py
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCHEMA = os.path.join(ROOT, "src", "resources", "res", "SQL_Schema")
OUT_H = os.path.join(ROOT, "src", "data", "TableEntities.h")
OUT_CPP = os.path.join(ROOT, "src", "data", "TableEntities.cpp")

# Table -> row class. Tables without an entry have no row class.
CLASSES = {
    "t_Employee": "TEntity_Employee",
    "t_Log": "TEntity_Log",
    "t_Sys": "TEntity_Sys",
    "t_Bill_Company": "TEntity_BillCompany",
    "t_Bill_Template": "TEntity_BillTemplate",
    "t_Express_Address": "TEntity_ExpressAddress",
    "t_Bill_Account": "TEntity_BillAccount",
    "t_Bill_Track": "TEntity_BillTrack",
    "t_Express_Track": "TEntity_ExpressTrack",
    "t_Hot_Context": "TEntity_BillHotContext",
    "t_Hot_Data": "TEntity_BillHotData",
    "t_Cainiao_Template": "TEntity_CainiaoTemplate",
    "t_Group": "TEntity_Group",
    "t_Large_Text": "TEntity_LargeText",
    "t_Jxc_Account_Change": "TEntity_Jxc_AccountChange",
    "t_Jxc_Friend": "TEntity_Jxc_Friend",
    "t_Jxc_Goods": "TEntity_Jxc_Goods",
    "t_Jxc_Production": "TEntity_Jxc_Production",
    "t_Jxc_Production_Detail": "TEntity_Jxc_ProductionDetail",
    "t_Jxc_Purchase": "TEntity_Jxc_Purchase",
    "t_Jxc_Purchase_Detail": "TEntity_Jxc_PurchaseDetail",
    "t_Jxc_Purchase_Invoice": "TEntity_Jxc_PurchaseInvoice",
    "t_Jxc_Quotation": "TEntity_Jxc_Quotation",
    "t_Jxc_Quotation_Detail": "TEntity_Jxc_QuotationDetail",
    "t_Jxc_Return_Detail": "TEntity_Jxc_ReturnDetail",
    "t_Jxc_Sales": "TEntity_Jxc_Sales",
    "t_Jxc_Sales_Detail": "TEntity_Jxc_SalesDetail",
    "t_Jxc_Sales_Invoice": "TEntity_Jxc_SalesInvoice",
    "t_Jxc_Stock_Change": "TEntity_Jxc_StockChange",
    "t_Jxc_Stock_In": "TEntity_Jxc_StockIn",
    "t_Jxc_Stock_Out": "TEntity_Jxc_StockOut",
    "t_Jxc_Friend_Talk": "TEntity_Jxc_FriendTalk",
    "t_Jxc_Return": "TEntity_Jxc_Return",
    "t_RedPacket_Friend": "TEntity_RedPacketFriend",
}

# Columns declared with a quoted name whose member keeps the usual spelling.
MEMBER_NAMES = {"PASSWORD": "Password"}


def member_type(sql_type):
    """(property type, field type, initialiser) for a column type or domain."""
    t = sql_type.strip('"').upper()
    if t in ("INTEGER", "_INTEGER"):
        return "int", "int", " = 0"
    if t in ("BOOL", "_BOOL"):
        return "bool", "bool", " = false"
    if t in ("TIMESTAMP", "_TIMESTAMP"):
        return "TVarDateTime", "TDateTime", " = 0"
    if t in ("FLOAT", "_FLOAT") or t.startswith("NUMERIC") or t.startswith("_NUM_"):
        return "double", "double", " = 0"
    if t.startswith("VARCHAR") or t.startswith("_VARCHAR_") or t.startswith("_TEXT_") \
            or t.startswith("BLOB SUB_TYPE 1"):
        return "QString", "QString", ""
    if t.startswith("_BIN_") or t.startswith("BLOB SUB_TYPE 0"):
        return "QByteArray", "QByteArray", ""
    sys.exit("unknown column type: " + sql_type)


def read_tables():
    text = open(SCHEMA, encoding="utf-8-sig").read()
    tables = []
    for m in re.finditer(r"CREATE TABLE (\w+) \((.*?)\n\);", text, re.S):
        cols = []
        for line in m.group(2).splitlines():
            line = line.strip().rstrip(",")
            if not line or line.startswith("CONSTRAINT"):
                continue
            name, rest = line.split(None, 1)
            rest = rest.replace(" NOT NULL", "")
            if name.startswith('"'):
                name = name.strip('"')
                name = MEMBER_NAMES.get(name, name)
            cols.append((name, rest))
        tables.append((m.group(1), cols))
    return tables


def main():
    tables = read_tables()
    known = {name for name, _ in tables}
    for table in CLASSES:
        if table not in known:
            sys.exit("no such table in the schema: " + table)
    h = []
    h.append("#pragma once")
    h.append("// Row classes of the database tables, made by tools/gen_table_entities.py")
    h.append("// from src/resources/res/SQL_Schema: edit the script, not this file.")
    h.append("// Each class's Q_PROPERTY list is its table's columns in stored order;")
    h.append("// money and quantities are doubles, date-times TDateTime, Boolean")
    h.append("// columns (1/0) bool, text blobs QString and binary blobs QByteArray.")
    h.append("//")
    h.append("// The classes sit in an inline namespace: callers name them without a")
    h.append("// qualifier, and a test's own sample class of the same name stays a")
    h.append("// distinct symbol.")
    h.append("")
    h.append('#include "data/KestBaseEntityInfo.h"')
    h.append("")
    h.append("#include <QByteArray>")
    h.append("#include <QList>")
    h.append("#include <QString>")
    h.append("")
    h.append("inline namespace table_entities {")
    entries = []
    for table, cols in tables:
        cls = CLASSES.get(table)
        if not cls:
            continue
        entries.append((table, cls))
        h.append("")
        h.append(f"// {table}")
        h.append(f"struct {cls} : TMyEntityInfo {{")
        h.append("    Q_GADGET")
        h.append("    PP_GADGET_META")
        for name, typ in cols:
            prop, _, _ = member_type(typ)
            h.append(f"    Q_PROPERTY({prop} {name} MEMBER {name})")
        h.append("public:")
        for name, typ in cols:
            _, field, init = member_type(typ)
            h.append(f"    {field} {name}{init};")
        h.append("};")
    h.append("")
    h.append("} // namespace table_entities")
    h.append("")
    h.append("// A table and the row class that maps it.")
    h.append("struct TTableEntityClass {")
    h.append("    QString TableName;")
    h.append("    const QMetaObject* EntityClass = nullptr;")
    h.append("};")
    h.append("")
    h.append("// Every table that has a row class, in schema order.")
    h.append("const QList<TTableEntityClass>& TableEntityClasses();")
    h.append("// The row class of a table (name compared ignoring ASCII case); null when none.")
    h.append("const QMetaObject* TableEntityClass(const QString& ATableName);")

    c = []
    c.append('#include "data/TableEntities.h"')
    c.append("")
    c.append('#include "utils/text/TextPrimitives.h"')
    c.append("")
    c.append("const QList<TTableEntityClass>& TableEntityClasses()")
    c.append("{")
    c.append("    static const QList<TTableEntityClass> list {")
    for table, cls in entries:
        c.append(f'        {{QStringLiteral("{table}"), &{cls}::staticMetaObject}},')
    c.append("    };")
    c.append("    return list;")
    c.append("}")
    c.append("")
    c.append("const QMetaObject* TableEntityClass(const QString& ATableName)")
    c.append("{")
    c.append("    for (const TTableEntityClass& entry : TableEntityClasses()) {")
    c.append("        if (prim::SameTextAscii(entry.TableName, ATableName))")
    c.append("            return entry.EntityClass;")
    c.append("    }")
    c.append("    return nullptr;")
    c.append("}")
    c.append("")
    c.append("// The meta-objects are compiled here, so a program links them only")
    c.append("// when it uses a row class.")
    c.append('#include "moc_TableEntities.cpp"')
    open(OUT_H, "w", encoding="utf-8", newline="\n").write("\n".join(h) + "\n")
    open(OUT_CPP, "w", encoding="utf-8", newline="\n").write("\n".join(c) + "\n")


if __name__ == "__main__":
    main()
