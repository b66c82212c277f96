-- An initialised account's long positions against the broker's counter, for holders of menu
-- 8103 of the account's company: the columns of the day-end check with the account's amount
-- (CURRENTAMOUNT) and the security's last price (LASTPRICE) in place of the clearing's.
select * from (
  select k.l_date L_DATE, coalesce(ch.vc_channel_no, '') VC_BRANCH_CODE,
         coalesce(b.vc_capital_account, '') VC_CAPITAL_ACCOUNT, k.l_fund_id L_FUND_ID,
         coalesce(s.vc_stock_name, '') VC_STOCK_NAME, coalesce(s.c_market_no, '') C_MARKET_NO,
         coalesce(s.vc_report_code, k.vc_inter_code) VC_REPORT_CODE,
         coalesce(r.l_current_amount, 0) BRANCHCURRENTAMOUNT, coalesce(u.amount, 0) CURRENTAMOUNT,
         coalesce(r.l_current_amount, 0) - coalesce(u.amount, 0) CURRENTAMOUNTDIFF,
         coalesce(r.en_last_price, 0) BRANCHLASTPRICE, coalesce(s.en_last_price, 0) LASTPRICE,
         round(coalesce(r.en_last_price, 0) - coalesce(s.en_last_price, 0), 4) LASTPRICEDIFF,
         coalesce(r.l_enable_amount, 0) L_ENABLE_AMOUNT, f.vc_fund_name VC_FUND_NAME,
         (select min(a.l_asset_id) from tasset a where a.l_fund_id = k.l_fund_id) L_DEFAULT_ASSET,
         coalesce(r.vc_stockholder_id, u.holder, '') VC_STOCKHOLDER_ID, coalesce(r.vc_bind_seat, u.seat, '') VC_BIND_SEAT,
         f.l_business_date L_BUSINESS_DATE, k.vc_inter_code VC_INTER_CODE
    from (select l_fund_id, vc_inter_code, max(l_date) l_date
            from (select l_fund_id, vc_inter_code, l_date from tbrokerstock
                  union all select l_fund_id, vc_inter_code, l_date from tunitstock where c_position_direction = '1') v
           group by l_fund_id, vc_inter_code) k
         join tfundinfo f on f.l_fund_id = k.l_fund_id
         left join (select l_fund_id, vc_inter_code, sum(l_current_amount) amount, max(vc_stockholder_id) holder,
                           max(vc_bind_seat) seat
                      from tunitstock where c_position_direction = '1' group by l_fund_id, vc_inter_code) u
                on u.l_fund_id = k.l_fund_id and u.vc_inter_code = k.vc_inter_code
         left join tstockinfo s on s.vc_inter_code = k.vc_inter_code
         left join tbrokerstock r on r.l_fund_id = k.l_fund_id and r.vc_inter_code = k.vc_inter_code
         left join tfundbroker b on b.l_fund_id = k.l_fund_id
         left join tchannelroute ch on ch.l_channel_serial = b.l_securities_branch
   where f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8103')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID, x.VC_INTER_CODE
