#pragma once
// The shared list and form machinery: every list and every form of the
// program is written on top of these few pieces.
//
//   browse_view.h       the view: main table, lookups, key order, filter
//   page_queue.h        the rows of one page
//   list_format.h       the list format string (columns, widths)
//   browse_list.h       the page-loaded list's logic (no window)
//   list_model.h        the page as an item model, and how each column looks
//   list_view.h         the list control: fixed columns, group header, two-line rows
//   list_window.h       the list window around it
//   form_rules.h        a form's rules (no window), PreviousValues
//   form_window.h       the form window around them
//   procedure_support.h request and outcome, taking and releasing tables
//
// A list, written on top of it (the currency directory):
//
//   void BrowseVal() {
//       BrowseView view(VALUTA);
//       BrowseList list(view);
//       list.setOwnRequest(TakeRequestedAction());
//       TakenTables tables{&VALUTA};
//       list.setColumns(kBrowseValFormat, {"VAL:NAME_VAL", "VAL:CEL_1", "VAL:CEL_2", "VAL:CEL_3",
//                                          "VAL:SOT_1", "VAL:SOT_2", "VAL:SOT_3"});
//       list.addTab({.key = "VAL:BY_NAME"});          // no search entry: the step locator
//       list.setForm([] { UpdateVal(); });
//       list.setLayoutSection("browse:val");
//
//       Window w(Ui::BrowseVal{}, "browse:val");
//       ListWindow lw(w, list, {.list = "list", .tabs = "tabs",
//                               .restore = "restoreFormat", .direction = "direction"});
//       lw.open();
//       for (const Event& e : w.events()) {
//           if (e.is(Event::Accepted, "remove") && list.TakeSelectedRow() &&
//               (VALUTA->ID_VAL == 1 || VALUTA->ID_VAL == 2)) {
//               message("Основная валюта не может быть удалена", "Ошибка удаления", Icon::Stop);
//               continue;
//           }
//           if (e.is(Event::Accepted, "close")) break;
//           lw.handle(e);
//       }
//       lw.close();
//       tables.release();
//       ReturnOutcome(list.ownOutcome());
//   }
//
// A list with a filter value on one tab (the payment orders' organization tab):
//
//   list.addTab({.key = "VES:BY_NOM", .searchEntry = "searchNumber", .locatorField = "VES:NOM"});
//   list.addTab({.key = "VES:BY_ORGAN", .filter = "VES:ID_ORG = id_",
//                .filterValue = [&] { return Value(id_); },
//                .presetFilter = [](const Value& v) { VESK_PORUCH->ID_ORG = quint32(v.toInt());
//                }});
//   bindVariable("id_", [&] { return Value(id_); });  // the filter sees it
//   view.addLookup(VALUTA, "VAL:BY_ID", {"VES:ID_VAL"});
//   view.addLookup(ORGANIZ, "ORG:BY_ID", {"VES:ID_ORG"});
//   ...
//   if (e.is(Event::Accepted, "copy")) {
//       SetForCall copying(CopyFlag, quint8(1));
//       list.TakeSelectedRow();
//       list.CallForm(Request::Insert);
//   }
//
// A form, written on top of it (the currency form):
//
//   void UpdateVal() {
//       FormRules form(VALUTA, "UPDATE:VAL");
//       form.useTables({&VALUTA});
//       form.setDuplicateKeyText("VAL:BY_ID", "По идентификатору");
//       form.keepSavedRecord();
//       if (form.request() == Request::Insert &&
//           !form.reserveNumber({"VAL:BY_ID", "VAL:ID_VAL", 255}))
//           return form.finish();
//       if (form.request() == Request::Delete) {
//           form.deleteDialog();
//           return form.finish();
//       }
//       Window w(Ui::UpdateVal{}, "UPDATE:VAL");
//       FormWindow fw(w, form);
//       fw.bindField("name", "VAL:NAME_VAL", "@s50");
//       fw.bindField("cel1", "VAL:CEL_1", "@s20");
//       ...
//       fw.setFieldCheck("name", [] { return !VALUTA->NAME_VAL.trimmed().isEmpty(); });
//       fw.allowPreviousValue("name");
//       fw.open();
//       for (const Event& e : w.events())
//           if (fw.handle(e)) break;
//       fw.close();
//       form.finish();
//   }

#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "browse/list_format.h"
#include "browse/list_model.h"
#include "browse/list_view.h"
#include "browse/list_window.h"
#include "browse/page_queue.h"
#include "browse/procedure_support.h"
