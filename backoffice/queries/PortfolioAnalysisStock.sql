-- The holdings of the portfolio analysis window: every portfolio of the caller's units (unit
-- right "2") in the chosen accounts, one row per held security and one empty row per portfolio
-- without holdings, with the top industry and sector of each security, the unit's initial
-- assets and today's entrusted and dealt amounts. Only securities of types "1234589FIMNSTh" (empty
-- counts as "1") and asset classes 2, 3, 4 and 7 (empty counts as "2") are listed: a holding of
-- another kind keeps its row without the security. The caller is the connection's operator; the
-- window sends only the accounts, a comma list of numbers (:vc_funds_id, empty: every account).
select t13.l_company_no, t13.vc_company_name, t2.l_group_id, t2.vc_group_name,
       t4.l_fund_id, t4.l_asset_id, t4.l_combi_id, t9.vc_fund_name, nvl(t9.vc_dma_mode, '') vc_dma_mode, t10.vc_asset_name,
       nvl(t10.en_begin_asset, 0) en_begin_asset,
       t6.vc_inter_code, t6.c_market_no, nvl(t6.c_position_flag, '1') c_position_flag,
       nvl(t6.l_begin_amount, 0) l_begin_amount, nvl(t6.en_sale_balance, 0) en_sale_balance,
       nvl(t6.en_sale_fee, 0) en_sale_fee,
       nvl(t6.en_accumulate_profit, 0) en_accumulate_profit, nvl(t6.en_current_cost, 0) en_current_cost,
       nvl(t6.en_untransfered_invest, 0) en_untransfered_invest, nvl(t6.en_buy_balance, 0) en_buy_balance,
       nvl(t6.en_buy_fee, 0) en_buy_fee, nvl(t6.l_sale_amount, 0) l_sale_amount, nvl(t6.l_buy_amount, 0) l_buy_amount,
       nvl(t6.l_current_amount, 0) l_current_amount,
       t11.vc_currency_no, t11.c_stock_type, nvl(t11.c_asset_class, '2') c_asset_class, t11.vc_report_code,
       t11.vc_stock_name,
       case when nvl(t11.en_yesterday_close_price, 0) <> 0 then t11.en_yesterday_close_price
            else nvl(t11.en_pre_close_price, 0) end en_yesterday_close_price,
       0 en_buy_price1, 0 en_sale_price1, 0 en_buy_price3, 0 en_sale_price3, 0 en_buy_price5, 0 en_sale_price5,
       nvl(t11.en_uplimited_price, 0) en_uplimited_price, nvl(t11.en_downlimited_price, 0) en_downlimited_price,
       nvl(t11.c_stop_flag, '0') c_stop_flag, nvl(t11.l_buy_unit, 100) l_buy_unit, nvl(t11.l_sell_unit, 1) l_sale_unit,
       nvl(t11.en_last_price, 0) en_last_price,
       (select min(d.c_entrust_direction) from tentrustdirection d, tstocktype st
         where st.c_stock_type = t11.c_stock_type and nvl(st.c_market_no, t11.c_market_no) = t11.c_market_no
           and d.c_stock_direction = '2'
           and instr(st.vc_entrust_right, d.c_entrust_direction) > 0) c_entrust_direction,
       case when t11.vc_currency_no is null then 1 else sf_currency_rate(t11.l_date, t11.vc_currency_no, 'CNY') end currency_rate,
       nvl(sf_avg_price(t9.l_fund_id, t11.vc_inter_code, t6.c_invest_type, 0, 0, 2, 2, 0), 0) en_avg_price,
       (select st.vc_stock_type_name from tstocktype st where st.c_stock_type = t11.c_stock_type
         and nvl(st.c_market_no, t11.c_market_no) = t11.c_market_no) vc_stocktype_name,
       (select c.vc_currency_name from tcurrencyinfo c where c.vc_currency_no = t11.vc_currency_no) vc_currency_name,
       case when t6.vc_inter_code is null then 1 else sf_future_multiple(t6.vc_inter_code) end l_multiple,
       nvl((select v.en_asset_value from vassetday v where v.l_asset_id = t4.l_asset_id), 0) en_asset_value,
       nvl((select max(w.l_serial_id) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '1'
             start with w.l_serial_id = t7.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), 9999) l_serial_id_1,
       nvl((select max(w.vc_trade_name) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '1'
             start with w.l_serial_id = t7.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), '非行业') vc_trade_name_1,
       nvl((select max(w.l_serial_id) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '4'
             start with w.l_serial_id = t8.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), 9999) l_serial_id_4,
       nvl((select max(w.vc_trade_name) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = '4'
             start with w.l_serial_id = t8.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), '非板块') vc_trade_name_4,
       nvl((select sum(e.l_entrust_amount) from tentrusts e
             where e.l_fund_id = t4.l_fund_id and e.l_basecombi_id = t4.l_combi_id and e.vc_inter_code = t6.vc_inter_code), 0)
         l_entrust_amount,
       nvl((select sum(e.l_deal_amount) from tentrusts e
             where e.l_fund_id = t4.l_fund_id and e.l_basecombi_id = t4.l_combi_id and e.vc_inter_code = t6.vc_inter_code), 0)
         l_busin_amount
  from tcombi t4
  join tfundinfo t9 on t9.l_fund_id = t4.l_fund_id
  join tasset t10 on t10.l_asset_id = t4.l_asset_id
  -- a product holds an account's units or one of its portfolios; an account outside every
  -- product is still shown, without one
  left join TGroupFundCombi t3 on t3.l_fund_id = t4.l_fund_id
                              and (t3.l_asset_id = t4.l_asset_id or t3.l_asset_id in (0, -1))
                              and (t3.l_combi_id = t4.l_combi_id or t3.l_combi_id in (0, -1))
  left join taccountgroup t2 on t2.l_group_id = t3.l_group_id and t2.c_group_type = '4'
  left join tunitstock t6 on t6.l_basecombi_id = t4.l_combi_id and t6.l_fund_id = t4.l_fund_id and t6.l_current_amount > 0
  left join (select ts.l_serial_id, ts.vc_inter_code from ttradestock ts, ttradetypes tt
              where tt.l_serial_id = ts.l_serial_id and tt.c_trade_type = '1') t7 on t7.vc_inter_code = t6.vc_inter_code
  left join (select ts.l_serial_id, ts.vc_inter_code from ttradestock ts, ttradetypes tt
              where tt.l_serial_id = ts.l_serial_id and tt.c_trade_type = '4') t8 on t8.vc_inter_code = t6.vc_inter_code
  left join (select * from tstockinfo s
              where instr('1234589FIMNSTh', nvl(s.c_stock_type, '1')) > 0
                and instr('23467', nvl(s.c_asset_class, '2')) > 0
                and nvl(s.c_asset_class, '2') in ('2', '3', '4', '7')) t11
         on t11.vc_inter_code = t6.vc_inter_code and t11.c_market_no = t6.c_market_no
  join toperator t12 on t12.l_operator_no = :caller_operator_no
  join tcompanyinfo t13 on t13.l_company_no = t12.l_company_no and t13.l_company_no <> 0
  join topfundright t14 on t14.l_operator_no = t12.l_operator_no and t14.c_layer = '2' and instr(t14.vc_rights, '2') > 0
                       and t14.l_asset_id = t4.l_asset_id and t14.l_fund_id = t4.l_fund_id
 where (:vc_funds_id is null or :vc_funds_id = ''
        or instr(',' || :vc_funds_id || ',', ',' || t4.l_fund_id || ',') > 0)
   and instr('45', nvl(t9.c_fund_status, '4')) = 0
   and (t11.c_market_no in ('1', '2', 'H') or t11.c_market_no is null)
   and t10.c_status = '1' and t9.l_company_no = t13.l_company_no
 order by t4.l_fund_id, t4.l_asset_id, t4.l_combi_id
