-- The holdings the bulk-trade position list shows (included, never asked for by name): the
-- units of markets 1, 2 and H outside asset class 6 on which the connection's operator holds
-- a unit right; one row per holding however many rights cover it. The names and figures the
-- list works out itself come as columns for it to fill (names as stored, figures 0).
select tus.l_date L_DATE, tus.l_unit_id, tus.l_fund_id, tus.l_asset_id, tus.vc_inter_code, tus.c_market_no,
       tus.c_invest_type, tus.c_stock_type, tus.c_position_direction, tus.l_begin_amount, tus.l_current_amount,
       tus.l_usable_amount, tus.l_frozen_amount L_FROZEN_AMOUNT, tus.l_buy_amount, tus.l_sale_amount,
       tus.l_data_change_flag L_DATA_CHANGE_FLAG, tsi.en_last_price, tsi.en_last_price en_last_price_show,
       tsi.en_yesterday_close_price EN_YESTERDAY_CLOSE_PRICE, tus.en_buy_balance, tus.en_buy_fee,
       tus.en_sale_balance, tus.en_sale_fee, tus.en_current_cost, tus.en_interest_invest EN_INTEREST_INVEST,
       tus.en_untransfered_invest, tus.en_accumulate_Profit, 0.0 en_real_profit, 0.0 en_asset_value,
       tsi.vc_stock_name, tsi.vc_report_code, tsi.c_asset_class, tmi.vc_market_name, tci.vc_currency_name,
       tfi.vc_fund_name, tas.vc_asset_name, 0.0 en_value, 0.0 en_cost_price, 0.0 en_invest, 0.0 en_float_profit,
       0.0 en_float_profit_ratio, 0.0 en_profit_ratio, 0.0 en_updown_ratio, 0.0 en_value_per_assetvalue,
       0.0 en_full_cost, 0.0 en_full_price, 0.0 en_bond_interest
  from tunitstock tus
  join tstockinfo tsi on tsi.vc_inter_code = tus.vc_inter_code
  left join tmarketinfo tmi on tmi.c_market_no = tus.c_market_no
  left join tcurrencyinfo tci on tci.vc_currency_no = tsi.vc_currency_no
  left join tasset tas on tas.l_asset_id = tus.l_asset_id
  left join tfundinfo tfi on tfi.l_fund_id = tus.l_fund_id
 where tus.c_market_no in ('1', '2', 'H')
   and tsi.c_asset_class <> '6'
   and ({ZeroAmount:int|0} = 1 or tus.l_current_amount <> 0)
   and exists (select 1 from topfundright r
                where r.l_operator_no = :l_operator_no and r.c_layer = '2' and r.l_asset_id = tus.l_asset_id)
