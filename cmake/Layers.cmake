# The layering table: every subsystem library, its folder under src/, and the
# libraries it may call. This is the only place the layers are written down:
# pp_add_library links a library to the ones it may call, and the layering
# check (scripts/check_layers.py, CTest `layering`) fails on an include of any
# other library and on a QtWidgets header in a NO_WIDGETS library.
#
# pp_layer(<name> <folder> [NO_WIDGETS] [CALLS <libs...>])
# Lowest first; a library may only call libraries listed before it. A
# NO_WIDGETS library (a feature's model) calls only NO_WIDGETS libraries, never
# a library with widgets (a feature's screens). A library
# whose folder has no sources yet is planned: it is skipped when linking and
# a library's folder never includes another library's folder's files.

function(pp_layer name folder)
  cmake_parse_arguments(A "NO_WIDGETS" "" "CALLS" ${ARGN})
  get_property(known GLOBAL PROPERTY PP_LAYERS)
  foreach(c IN LISTS A_CALLS)
    if(NOT c IN_LIST known)
      message(FATAL_ERROR "layer ${name} calls ${c}, which is not a lower layer in cmake/Layers.cmake")
    endif()
    get_property(callee_no_widgets GLOBAL PROPERTY PP_LAYER_NO_WIDGETS_${c})
    if(A_NO_WIDGETS AND NOT callee_no_widgets)
      message(FATAL_ERROR "layer ${name} has no widgets but calls ${c}, which has widgets (cmake/Layers.cmake)")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PP_LAYERS ${name})
  set_property(GLOBAL PROPERTY PP_LAYER_DIR_${name} ${folder})
  set_property(GLOBAL PROPERTY PP_LAYER_CALLS_${name} ${A_CALLS})
  set_property(GLOBAL PROPERTY PP_LAYER_NO_WIDGETS_${name} ${A_NO_WIDGETS})
endfunction()

set(pp_utils      pp_utils_widgets pp_utils_system pp_utils_text)
set(pp_lower_data pp_data_widgets pp_data ${pp_utils})
set(pp_core       pp_ui pp_app ${pp_lower_data})

pp_layer(pp_utils_text       utils/text       NO_WIDGETS)
pp_layer(pp_utils_system     utils/system     NO_WIDGETS CALLS pp_utils_text)
pp_layer(pp_utils_widgets    utils/widgets    CALLS pp_utils_system pp_utils_text)
pp_layer(pp_data             data             NO_WIDGETS CALLS pp_utils_system pp_utils_text)
pp_layer(pp_data_widgets     data/widgets     CALLS pp_data ${pp_utils})
pp_layer(pp_app              app              NO_WIDGETS CALLS pp_data pp_utils_system pp_utils_text)
pp_layer(pp_ui               ui               CALLS pp_app ${pp_lower_data})
# The embedded browser (optional, Qt WebEngine); only the executable links it.
pp_layer(pp_browser          ui/browser       CALLS ${pp_core})
# Each feature is a model library without widgets and its screens above it.
set(pp_model_core pp_app pp_data pp_utils_system pp_utils_text)
pp_layer(pp_address          address          NO_WIDGETS CALLS ${pp_model_core})
pp_layer(pp_address_screens  address/screens  CALLS pp_address ${pp_core})
set(pp_addr         pp_address_screens pp_address)
# Templates that print an address in separate boxes split it with the address breaker.
pp_layer(pp_bill_model       bill/model       NO_WIDGETS CALLS pp_address ${pp_model_core})
pp_layer(pp_bill_screens     bill/screens     CALLS pp_bill_model ${pp_addr} ${pp_core})
set(pp_bill         pp_bill_screens pp_bill_model)
pp_layer(pp_bill_printing_model bill/printing/model NO_WIDGETS CALLS pp_bill_model pp_address ${pp_model_core})
pp_layer(pp_bill_printing    bill/printing    CALLS pp_bill_printing_model ${pp_bill} ${pp_addr} ${pp_core})
# Electronic waybills: the platform clients and caches without widgets, and
# the screens that install them into the waybill side.
# Its actions write print records and read the courier templates.
pp_layer(pp_ewb_model        ewb/model        NO_WIDGETS
         CALLS pp_bill_printing_model pp_bill_model pp_address ${pp_model_core})
pp_layer(pp_ewb_screens      ewb/screens
         CALLS pp_ewb_model pp_bill_printing pp_bill_printing_model ${pp_bill} ${pp_addr} ${pp_core})
pp_layer(pp_inventory_model  inventory/model  NO_WIDGETS CALLS pp_address ${pp_model_core})
pp_layer(pp_inventory_screens inventory/screens
         CALLS pp_inventory_model ${pp_addr} ${pp_core})
set(pp_inventory    pp_inventory_screens pp_inventory_model)
# Inventory documents (orders, lines, states, stock moves), then stock and
# reports above them; each a model without widgets and its screens.
pp_layer(pp_inventory_documents_model inventory/documents/model NO_WIDGETS
         CALLS pp_inventory_model pp_address ${pp_model_core})
pp_layer(pp_inventory_documents_screens inventory/documents/screens
         CALLS pp_inventory_documents_model ${pp_inventory} ${pp_addr} ${pp_core})
set(pp_inventory_documents pp_inventory_documents_screens pp_inventory_documents_model)
pp_layer(pp_inventory_reports_model inventory/stock_reports/model NO_WIDGETS
         CALLS pp_inventory_documents_model pp_inventory_model pp_address ${pp_model_core})
pp_layer(pp_inventory_reports_screens inventory/stock_reports/screens
         CALLS pp_inventory_reports_model ${pp_inventory_documents} ${pp_inventory} pp_bill_model ${pp_addr}
               ${pp_core})
set(pp_inventory_reports pp_inventory_reports_screens pp_inventory_reports_model)
# Waybills printed from inventory documents: above both the documents and the
# electronic-waybill libraries, which may not call each other.
pp_layer(pp_inventory_waybills_model inventory/waybills/model NO_WIDGETS
         CALLS pp_inventory_documents_model pp_inventory_model pp_ewb_model pp_bill_printing_model
               pp_bill_model pp_address ${pp_model_core})
pp_layer(pp_inventory_waybills inventory/waybills
         CALLS pp_inventory_waybills_model ${pp_inventory_documents} ${pp_inventory}
               pp_ewb_screens pp_ewb_model pp_bill_printing pp_bill_printing_model ${pp_bill} ${pp_addr}
               ${pp_core})
# Small tools sit above the inventory (group frames, goods, order export).
pp_layer(pp_tools_model      tools/model      NO_WIDGETS
         CALLS pp_inventory_reports_model pp_inventory_documents_model pp_inventory_model pp_ewb_model
               pp_bill_printing_model pp_bill_model pp_address ${pp_model_core})
pp_layer(pp_tools_screens    tools/screens
         CALLS pp_tools_model ${pp_inventory_reports} ${pp_inventory_documents} ${pp_inventory}
               pp_ewb_screens pp_ewb_model pp_bill_printing pp_bill_printing_model ${pp_bill} ${pp_addr}
               ${pp_core})

# The program's shell (main window, settings, login, log window, LAN
# dialogs): it runs the start-up and close steps of the bill engine and the
# address book; the subsystems hand it their menu items and steps through
# the ui's TShellRegistry, so none of them calls it.
pp_layer(pp_shell            shell            CALLS ${pp_bill} ${pp_addr} ${pp_core})

# The program's start-up wiring (what main() installs): above every library.
pp_layer(pp_program          program
         CALLS pp_tools_screens pp_tools_model pp_inventory_waybills pp_inventory_waybills_model
               ${pp_inventory_reports} ${pp_inventory_documents} ${pp_inventory}
               pp_ewb_screens pp_ewb_model pp_bill_printing pp_bill_printing_model ${pp_bill} ${pp_addr}
               pp_shell pp_browser ${pp_core})

# The library folders nested in `folder` (they form libraries of their own).
function(pp_layer_subfolders folder out)
  get_property(layers GLOBAL PROPERTY PP_LAYERS)
  set(subs)
  foreach(l IN LISTS layers)
    get_property(d GLOBAL PROPERTY PP_LAYER_DIR_${l})
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${d}/" 0 ${n} head)
    if(NOT d STREQUAL folder AND head STREQUAL "${folder}/")
      string(SUBSTRING "${d}" ${n} -1 rest)
      list(APPEND subs ${rest})
    endif()
  endforeach()
  set(${out} ${subs} PARENT_SCOPE)
endfunction()

# The library that owns a path under src/ ("data/widgets/DBGridEh.h"): the
# one with the longest folder that holds it; "" for none.
function(pp_layer_of path out)
  get_property(layers GLOBAL PROPERTY PP_LAYERS)
  set(best "")
  set(bestlen 0)
  foreach(l IN LISTS layers)
    get_property(d GLOBAL PROPERTY PP_LAYER_DIR_${l})
    string(LENGTH "${d}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${d}/" AND n GREATER bestlen)
      set(best ${l})
      set(bestlen ${n})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
