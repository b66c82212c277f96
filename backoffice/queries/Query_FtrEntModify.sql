-- The caller's futures entrusts of the day that the modify window loads, chosen by a plain part
-- "l_entrust_serial_no in (...)": margin ratio, limits, trade units and the last price (the
-- quote feed's while it runs, else the contract's).
select * from (
  select e.l_entrust_serial_no, e.vc_inter_code, e.vc_report_code, s.vc_stock_name, e.c_market_no,
         coalesce(s.vc_currency_no, 'CNY') vc_currency_no, e.c_entrust_direction, e.c_price_type,
         e.en_entrust_price, e.l_entrust_amount, e.en_entrust_balance en_balance, e.l_deal_amount,
         case when e.l_deal_amount > 0 then e.en_deal_balance / e.l_deal_amount / coalesce(nullif(f.en_multiple, 0), 1)
              else 0 end en_deal_price,
         coalesce(f.en_margin_ratio, 0) en_ratio, e.l_asset_id, e.l_basecombi_id, e.vc_stockholder_id,
         e.vc_report_seat, e.c_invest_type, coalesce(e.c_close_type, '0') c_close_type,
         coalesce(nullif(f.l_buy_unit, 0), 1) l_buy_unit, coalesce(nullif(f.l_sell_unit, 0), 1) l_sale_unit,
         coalesce(s.en_uplimited_price, 0) en_up_price, coalesce(s.en_downlimited_price, 0) en_down_price,
         coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'last'), s.en_last_price, 0) en_last_price,
         e.l_operator_no
    from tentrusts e
    join tstockinfo s on s.vc_inter_code = e.vc_inter_code
    join tfuturesinfo f on f.vc_inter_code = e.vc_inter_code
   where e.l_operator_no = :caller_operator_no
     and e.c_market_no in ('3', '4', '7', '9')
     and e.l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)) fm
 where 1 = 1 {conditions}
 order by fm.l_entrust_serial_no
