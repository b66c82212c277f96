-- The holdings the bulk-trade position list shows (included, never asked for by name): the
-- units of markets 1, 2 and H outside asset class 6 on which the connection's operator holds
-- a unit right; one row per holding however many rights cover it.
select tus.l_date L_DATE, tus.l_unit_id, tus.l_fund_id, tus.l_asset_id, tus.vc_inter_code, tus.c_market_no,
       tus.c_invest_type, tus.c_stock_type, tus.c_position_direction, tus.l_begin_amount, tus.l_current_amount,
       tus.l_usable_amount, tus.l_frozen_amount L_FROZEN_AMOUNT, tus.l_buy_amount, tus.l_sale_amount,
       tus.l_data_change_flag L_DATA_CHANGE_FLAG, tsi.en_last_price, tsi.en_last_price en_last_price_show,
       tsi.en_yesterday_close_price EN_YESTERDAY_CLOSE_PRICE, tus.en_buy_balance, tus.en_buy_fee,
       tus.en_sale_balance, tus.en_sale_fee, tus.en_current_cost, tus.en_interest_invest EN_INTEREST_INVEST,
       tus.en_untransfered_invest, tus.en_accumulate_Profit, 0.0 en_real_profit, 0.0 en_asset_value
  from tunitstock tus
  join tstockinfo tsi on tsi.vc_inter_code = tus.vc_inter_code
 where tus.c_market_no in ('1', '2', 'H')
   and tsi.c_asset_class <> '6'
   and ({ZeroAmount:int|0} = 1 or tus.l_current_amount <> 0)
   and exists (select 1 from topfundright r
                where r.l_operator_no = :l_operator_no and r.c_layer = '2' and r.l_asset_id = tus.l_asset_id)
