-- One page of the futures entrust query window in the order of its layer mode (ordList on
-- the alias tent), with the launch flag's name ("委托方式") for the rows of the page and the
-- columns the window fills from its caches left empty.
select tent.*, nvl((select d.vc_item_name from tdictionary d where d.l_dictionary_no = 61850
                       and d.vc_item_code = tent.c_launch_flag), '') vc_item_name,
       '' vc_fund_name, '' vc_asset_name, '' vc_entrustdir_name, '' vc_market_name, '' vc_report_code, '' vc_stock_name, '' c_entrust_status_name, '' vc_trade_currency_no, '' vc_trade_currency_name,
       '' vc_operator_name, 0.0 en_price_interval, 2 l_layer_num, 0 b_insert, ' ' vc_layer_caption
  from (select row_number() over ({ordList:fields| order by tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc}) rn,
               tent.*
          from ({@_FtrUnitEntRows}) tent) tent
 where rn >= {rn:int|1} and rn <= {rownum:int|100}
 order by rn
