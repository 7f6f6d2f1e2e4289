#!/usr/bin/env python3
"""Writes the four order export templates (.xlsx packages) carried as the
resources Jxc_OrderToExcel_Sales, _Purchase, _Quotation and _Return under
src/resources/res. Run it again after changing the layout and commit the
result; the files are byte-for-byte the same on every run.

Layout (one sheet): B2 heading, B3/B4 company address and phone, B5..B8 the
party on the left and the document on the right (O5..O8), B9..O9 the column
heads, B10..O10 the goods row of placeholders, row 11 the totals, row 12 the
print remark, rows 13..15 free remark lines."""

import os
import sys
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "resources", "res")

KINDS = {
    "Sales": dict(title="销售单", party="客户", time="销售时间", number="销售单号",
                  mode="交易方式", contact="联 系 人：<联系人>"),
    "Purchase": dict(title="采购单", party="供应商", time="采购时间", number="采购单号",
                     mode="交易方式", contact="联  系  人：<联系人>"),
    "Quotation": dict(title="报价单", party="客户", time="报价时间", number="报价单号",
                      mode="交易方式", contact="联 系 人：<联系人>"),
    "Return": dict(title="退货单", party="客户", time="退货时间", number="退货单号",
                   mode="退货方式", contact="联 系 人：<联系人>"),
}

HEADS = ["序号", "货号", "条码", "商品名称", "规格", "型号", "品牌", "尺码", "颜色",
         "数量", "单位", "价格", "金额", "备注"]
# Style of each goods column: 4 centred, 5 left, 6 money, 7 quantity.
GOODS_STYLE = [4, 5, 5, 5, 5, 5, 5, 5, 5, 7, 4, 6, 6, 5]
WIDTHS = {"A": 2, "B": 6, "C": 10, "D": 14, "E": 22, "F": 9, "G": 9, "H": 9, "I": 9,
          "J": 9, "K": 9, "L": 7, "M": 10, "N": 12, "O": 28}

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="3">
<font><sz val="11"/><name val="宋体"/><family val="3"/><charset val="134"/></font>
<font><b/><sz val="18"/><name val="宋体"/><family val="3"/><charset val="134"/></font>
<font><b/><sz val="11"/><name val="宋体"/><family val="3"/><charset val="134"/></font>
</fonts>
<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders count="2">
<border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right><top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border>
</borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="11">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1"><alignment horizontal="left" vertical="center"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center"/></xf>
<xf numFmtId="2" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center"/></xf>
<xf numFmtId="2" fontId="2" fillId="0" borderId="1" xfId="0" applyFont="1" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/></xf>
</cellXfs>
<cellStyles count="1"><cellStyle name="常规" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>
"""

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>
"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>
"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<bookViews><workbookView xWindow="0" yWindow="0" windowWidth="20000" windowHeight="12000"/></bookViews>
<sheets><sheet name="{title}" sheetId="1" r:id="rId1"/></sheets>
<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">'{title}'!$B$2:$O$15</definedName></definedNames>
<calcPr calcId="0"/>
</workbook>
"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>
"""

COLS = "BCDEFGHIJKLMNO"


def sheet_for(k):
    # cells: row -> list of (column letter, text or None, style)
    rows = {}
    merges = []

    def put(row, col, text, style):
        rows.setdefault(row, []).append((col, text, style))

    def merged(row, first, last, text, style):
        put(row, first, text, style)
        for c in COLS[COLS.index(first) + 1:COLS.index(last) + 1]:
            put(row, c, None, style)
        merges.append(f"{first}{row}:{last}{row}")

    merged(2, "B", "O", f"<公司名称>{k['title']}", 1)
    merged(3, "B", "O", "公司地址：<公司地址>", 2)
    merged(4, "B", "O", "公司电话：<公司电话>", 2)
    p = k["party"]
    left = [f"{p}名称：<{p}名称>", f"{p}地址：<{p}地址>", f"{p}电话：<{p}电话>", k["contact"]]
    right = [f"{k['time']}：<{k['time']}>", f"{k['number']}：<{k['number']}>",
             f"{k['mode']}：<{k['mode']}>", "物流公司：<物流公司>"]
    for i in range(4):
        merged(5 + i, "B", "M", left[i], 2)
        put(5 + i, "O", right[i], 2)
    for i, head in enumerate(HEADS):
        put(9, COLS[i], head, 3)
    for i, head in enumerate(HEADS):
        put(10, COLS[i], f"<{head}>", GOODS_STYLE[i])
    merged(11, "B", "J", "合计金额大写：<合计金额大写>", 8)
    put(11, "K", "<合计数量>", 10)
    put(11, "L", None, 8)
    put(11, "M", None, 8)
    put(11, "N", "<合计金额>", 9)
    put(11, "O", None, 8)
    merged(12, "B", "O", "备注：<打印备注>", 2)
    for i in range(3):
        merged(13 + i, "B", "O", f"备注{i + 1}：", 2)

    strings = []
    xml_rows = []
    for r in sorted(rows):
        height = ' ht="30" customHeight="1"' if r == 2 else ' ht="20" customHeight="1"'
        cells = []
        for col, text, style in sorted(rows[r], key=lambda c: COLS.index(c[0])):
            if text is None:
                cells.append(f'<c r="{col}{r}" s="{style}"/>')
            else:
                strings.append(text)
                cells.append(f'<c r="{col}{r}" s="{style}" t="s"><v>{len(strings) - 1}</v></c>')
        xml_rows.append(f'<row r="{r}"{height}>' + "".join(cells) + "</row>")
    cols = "".join(
        f'<col min="{i}" max="{i}" width="{WIDTHS[ch]}" customWidth="1"/>'
        for i, ch in enumerate("ABCDEFGHIJKLMNO", start=1))
    sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
             'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
             '<dimension ref="B2:O15"/>'
             '<sheetViews><sheetView workbookViewId="0" showGridLines="0"/></sheetViews>'
             '<sheetFormatPr defaultRowHeight="14.25"/>'
             f'<cols>{cols}</cols>'
             f'<sheetData>{"".join(xml_rows)}</sheetData>'
             f'<mergeCells count="{len(merges)}">'
             + "".join(f'<mergeCell ref="{m}"/>' for m in merges)
             + '</mergeCells>'
             '<pageMargins left="0.4" right="0.4" top="0.6" bottom="0.6" header="0.3" footer="0.3"/>'
             '<pageSetup paperSize="9" orientation="landscape"/>'
             '</worksheet>\n')
    sst = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
           f'count="{len(strings)}" uniqueCount="{len(strings)}">'
           + "".join(f'<si><t xml:space="preserve">{escape(s)}</t></si>' for s in strings)
           + '</sst>\n')
    return sheet, sst


def write(kind, k):
    sheet, sst = sheet_for(k)
    path = os.path.join(OUT, f"Jxc_OrderToExcel_{kind}")
    parts = [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", WORKBOOK.replace("{title}", k["title"])),
        ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
        ("xl/styles.xml", STYLES),
        ("xl/sharedStrings.xml", sst),
        ("xl/worksheets/sheet1.xml", sheet),
    ]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode("utf-8"))
    print(path)


def main():
    for kind, k in KINDS.items():
        write(kind, k)
    return 0


if __name__ == "__main__":
    sys.exit(main())
