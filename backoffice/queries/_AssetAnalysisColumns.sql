-- The columns of the asset analysis holdings, over the aliases both day variants use: t2 the
-- product, t4 the portfolio, t6 its position, t9 the account, t10 the unit, t11 the security,
-- t13 the company, t15 the futures contract, t17 the unit's day balance in the account's currency,
-- t7/t8/t16 the security's industry, sector and user-dimension nodes.
select t13.l_company_no, t13.vc_company_name, t2.l_group_id, t2.vc_group_name,
       t4.l_fund_id, t4.l_asset_id, t4.l_combi_id, t9.vc_fund_name, t10.vc_asset_name,
       nvl(t10.en_begin_asset, 0) en_begin_asset, nvl(t9.vc_futures_invest_type, '') vc_futures_invest_type,
       t6.vc_inter_code, t6.c_market_no, nvl(t6.l_begin_amount, 0) l_begin_amount,
       nvl(t6.en_sale_balance, 0) en_sale_balance, nvl(t6.en_sale_fee, 0) en_sale_fee,
       nvl(t6.en_accumulate_profit, 0) en_accumulate_profit, nvl(t6.en_current_cost, 0) en_current_cost,
       nvl(t6.en_untransfered_invest, 0) en_untransfered_invest, nvl(t6.c_position_flag, '1') c_position_flag,
       nvl(t6.en_buy_balance, 0) en_buy_balance, nvl(t6.en_buy_fee, 0) en_buy_fee, t6.c_invest_type,
       nvl(t6.en_today_profit, 0) en_today_profit, case when nvl(t6.l_current_amount, 0) < nvl(t6.l_begin_amount, 0) then nvl(t6.l_current_amount, 0)
            else nvl(t6.l_begin_amount, 0) end l_lastday_left_amount,
       nvl(t6.l_current_amount, 0) l_current_amount, nvl(t6.l_sale_amount, 0) l_sale_amount,
       nvl(t6.l_buy_amount, 0) l_buy_amount,
       nvl(t6.l_current_amount, 0) + nvl(t6.l_unfrozen_amount, 0) - nvl(t6.l_frozen_amount, 0) l_enable_amount,
       t11.vc_report_code, t11.vc_currency_no, t11.vc_stock_name, nvl(t11.c_asset_class, '2') c_asset_class,
       t11.c_stock_type, nvl(t11.en_last_price, 0) en_last_price,
       case when t6.vc_inter_code is null then 1 else sf_future_multiple(t11.vc_inter_code) end l_multiple,
       nvl(sf_avg_price(t9.l_fund_id, t11.vc_inter_code, t6.c_invest_type, t11.l_date, 0, 2, 6, 0), 0) en_avg_price,
       case when t11.vc_currency_no is null then 1 else sf_currency_rate(t11.l_date, t11.vc_currency_no, 'CNY') end
         currency_rate,
       (select min(d.c_entrust_direction) from tentrustdirection d, tstocktype st
         where st.c_stock_type = t11.c_stock_type and nvl(st.c_market_no, t11.c_market_no) = t11.c_market_no
           and d.c_stock_direction = '2'
           and instr(st.vc_entrust_right, d.c_entrust_direction) > 0) c_entrust_direction,
       (select max(y.vc_item_name) from tdictionary y
         where y.l_dictionary_no = 10036 and y.c_lemma_item = t11.c_asset_class) c_asset_class_name,
       (select max(st.vc_stock_type_name) from tstocktype st where st.c_stock_type = t11.c_stock_type
         and nvl(st.c_market_no, t11.c_market_no) = t11.c_market_no)
         vc_stocktype_name,
       nvl((select max(w.l_serial_id) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '1'
             start with w.l_serial_id = t7.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), 9999) l_serial_id_1,
       nvl((select max(w.vc_trade_name) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '1'
             start with w.l_serial_id = t7.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), '非行业')
         vc_trade_name_1,
       nvl((select max(w.l_serial_id) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '4'
             start with w.l_serial_id = t8.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), 9999) l_serial_id_4,
       nvl((select max(w.vc_trade_name) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '4'
             start with w.l_serial_id = t8.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), '非板块')
         vc_trade_name_4,
       nvl((select max(w.l_serial_id) from ttradetypes w where w.l_dimserial_id = :l_dimserial_id and w.c_trade_type = 'A'
             start with w.l_serial_id = t16.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), 9999)
         l_serial_id_5,
       nvl((select max(w.vc_trade_name) from ttradetypes w where w.l_dimserial_id = :l_dimserial_id and w.c_trade_type = 'A'
             start with w.l_serial_id = t16.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), '其他')
         vc_trade_name_5,
       coalesce(nullif(t11.en_last_price, 0), t15.en_pre_settlement_price, 0.0) en_real_price, nvl(t15.en_pre_settlement_price, 0) en_pre_price,
       case when t6.vc_inter_code is null then 0
            else sf_get_deposit_ratio(t6.l_fund_id, t6.l_basecombi_id, t6.c_invest_type, t6.vc_inter_code,
                                      t6.vc_stockholder_id) end en_deposit_ratio,
       nvl(t17.en_begin_cash, 0) en_begin_cash,
       0 en_zrds_profit, 0 en_zbdc_profit, 0 EN_FUTURES_DEPOSIT, 0 en_today_avg_price, 0 en_futures_balance
