-- The entries of one futures position per opening fill, for the margin analysis's holdings
-- tab: open price, date, time and lots, what is still held, its floating profit at the last
-- price, the margin it holds at the contract's rate, fees and today's close profit. Through the
-- history gate the day's tables are read as their history twins; the table map the window
-- sends must name one of the two detail tables and chooses nothing (the gate does). The
-- position is picked by its unit row (l_unit_id) with the date, market and kind pieces in
-- {conditions}; only the connection's own operator may be named.
select * from (
select d.l_date, coalesce(st.vc_stock_name, d.vc_inter_code) vc_stock_name, coalesce(st.vc_report_code, '') vc_report_code,
       coalesce(st.vc_ric_code, '') vc_ric_code, coalesce(st.vc_bloomberg_code, '') vc_bloomberg_code,
       coalesce(st.vc_international_code, '') vc_international_code, coalesce(st.vc_sedol_code, '') vc_sedol_code,
       coalesce(st.vc_cusip_code, '') vc_cusip_code, d.en_open_price, d.c_position_flag, d.l_open_date, d.l_open_time,
       d.l_open_amount, d.l_holding_amount,
       case when d.c_position_flag = '2' then -1 else 1 end
         * (coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) - d.en_open_price)
         * d.l_holding_amount * coalesce(nullif(fi.en_multiple, 0), 1) en_fdyk,
       coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) * d.l_holding_amount
         * coalesce(nullif(fi.en_multiple, 0), 1) * coalesce(fi.en_margin_ratio, 0.0) en_zybzj,
       coalesce(fi.en_pre_settlement_price, 0.0) * d.l_holding_amount * coalesce(nullif(fi.en_multiple, 0), 1)
         * coalesce(fi.en_margin_ratio, 0.0) en_jtbzj,
       d.c_invest_type, d.en_zfy, d.en_drzpcyk, d.en_zpcjssy, coalesce(fi.l_kind_no, 0) l_kind_no, s.l_unit_id,
       d.vc_inter_code, d.c_market_no
  from tholdingdetail d
  join tunitstock s on s.l_asset_id = d.l_asset_id and s.vc_inter_code = d.vc_inter_code
                   and s.c_position_flag = d.c_position_flag and s.c_invest_type = d.c_invest_type
                   and (s.l_date = d.l_date or d.l_date >= sf_init_date)
  left join (select vc_inter_code, max(vc_stock_name) vc_stock_name, max(vc_report_code) vc_report_code,
                    max(vc_ric_code) vc_ric_code, max(vc_bloomberg_code) vc_bloomberg_code,
                    max(vc_international_code) vc_international_code, max(vc_sedol_code) vc_sedol_code,
                    max(vc_cusip_code) vc_cusip_code, max(en_last_price) en_last_price
               from tstockinfo group by vc_inter_code) st on st.vc_inter_code = d.vc_inter_code
  left join tfuturesinfo fi on fi.vc_inter_code = d.vc_inter_code
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and coalesce(upper(:tholdingdetail), 'THOLDINGDETAIL') in ('THOLDINGDETAIL', 'THISHOLDINGDETAIL')
   and coalesce(upper(:tfuturesinfo), 'TFUTURESINFO') in ('TFUTURESINFO', 'THISFUTURESINFO')
   and coalesce(upper(:tstockinfo), 'TSTOCKINFO') in ('TSTOCKINFO', 'THISSTOCKINFO')
   and d.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)
) h
 where 1 = 1 {conditions}
 order by l_open_date, l_open_time
