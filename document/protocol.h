// The protocol of one analysis: the pages a tool engineer prints or files as PDF.
//
// Page by page: the title block (file, date, import options and model check, sorting
// settings), the coordinate systems and the working plane with their parameters, the
// pictures (the 3-D scene in the isometric and top views with the cutting edge coloured by
// the tolerance verdict or the colour map, and the chart of the chosen angles), the
// per-edge summary, the tolerance summary with the verdict, and optionally the whole
// segment table or the selection. All texts are Russian.
//
// The desktop program paints it on a printer or its print preview; `tessarin-report`
// writes it as PDF with no display. Both call the functions here, so the pages are the same.
#pragma once

#include <QPagedPaintDevice>
#include <QString>

#include <optional>
#include <vector>

#include "model/base_names.h"
#include "model/model.h"
#include "model/model_check.h"

namespace tessarin::document {

enum class TProtocolTable { None, Segments, Selection };

struct TProtocolOptions {
    // The file the analysis came from (named in the title block).
    QString SourceFile;
    // The model check of the import, when it is known (not kept in a project).
    std::optional<model::TModelCheck> Check;
    // The angles on the chart, as data-table column codes (3..17 stored angles, the
    // derived codes of document/derived_columns.h); empty: the four angles of the last
    // system whose angles are computed.
    std::vector<int> ChartColumns;
    TProtocolTable Table = TProtocolTable::None;
};

// Paints every page on `device` (a QPrinter, a QPdfWriter), starting on its current page.
// Reports one step per page. Fails, with a reason to show as it is, when the device cannot
// be painted on.
model::TResult PaintProtocol(QPagedPaintDevice& device, const model::TModel& model,
                             const TProtocolOptions& options,
                             model::TProgress& progress = model::NullProgress());

// Writes the protocol as a PDF file (A4 portrait) through the safe writer: a failure
// leaves no file behind and an existing one as it was.
model::TResult WriteProtocolPdf(const QString& path, const model::TModel& model,
                                const TProtocolOptions& options,
                                model::TProgress& progress = model::NullProgress());

}  // namespace tessarin::document
