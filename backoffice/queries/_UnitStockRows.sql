-- The position rows the position pane's queries share (included by them, never asked for
-- by name): every position with the bond terms, the valid dividend and bonus actions of its
-- code, the unit's net value, its product, and whether the caller may query its unit. The
-- caller is the connection's operator (a request naming another is refused); the zero
-- filter, the unit list and the product test come as filter slots.
select tus.l_unit_id, tus.l_date, tus.l_fund_id, tus.l_asset_id, tus.l_basecombi_id, tus.vc_inter_code,
         tus.c_market_no, tus.vc_report_code, tus.c_invest_type, tus.c_position_direction,
         nvl(tus.c_position_flag, '1') c_position_flag, tus.c_stock_type, tus.c_asset_class, '' vc_mixed_type,
         tus.l_current_amount, tus.l_usable_amount, tus.l_frozen_amount, tus.l_unfrozen_amount, tus.l_buy_amount,
         tus.l_sale_amount, tus.en_buy_balance, tus.en_sale_balance, tus.en_buy_fee, tus.en_sale_fee,
         tus.en_untransfered_invest, tus.en_current_cost, tus.en_accumulate_Profit, tus.en_interest_invest,
         tus.en_today_profit, tus.en_interest_gain, tus.l_uncirculated_amount, tus.l_dividend_right_amount,
         tus.l_total_shareout, tus.en_dsyk EN_DSYK, tus.en_dtbzj EN_DTBZJ, tus.en_jtbzj EN_JTBZJ,
         sf_avg_price(tus.l_fund_id, tus.vc_inter_code, tus.c_invest_type, 0, 2, 2) en_last_price,
         nvl(bp.en_face_price, 100) en_face_price, nvl(bp.en_interest, 0) en_pre_bond_interest,
         tus.l_current_amount * nvl(bp.en_interest, 0) / 100 en_bond_interest, nvl(bp.l_begincal_date, 0) l_begincal_date,
         nvl(bp.l_end_date, 0) L_END_DATE, nvl(bp.en_pay_inteval, 0) EN_PAY_INTEVAL, nvl(bp.en_year_rate, 0) EN_YEAR_RATE,
         nvl(bp.c_outer_appraise, '') c_outer_appraise,
         nvl(ca.vc_business_type, '') VC_BUSINESS_TYPE, nvl(ca.en_dividend_price, 0) EN_DIVIDEND_PRICE,
         nvl(ca.en_stock_rate, 0) en_stock_rate, nvl(ca.l_ex_date, 0) L_EX_DATE, nvl(ad.en_asset_value, 0) en_asset_value,
         tgfc.L_GROUP_ID l_group_id, nvl(g.vc_group_name, '') vc_group_name,
         nvl2(r.l_operator_no, 1, 0) l_query_right
    from tunitstock tus
    left join topfundright r on r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                            and r.l_fund_id = tus.l_fund_id and r.l_asset_id = tus.l_asset_id and r.l_combi_id = 0
                            and instr(r.vc_rights, '1') > 0
    -- One row of terms per bond: the history twin keeps a row a day, and the terms stay.
    left join (select vc_inter_code, max(en_face_price) en_face_price, max(en_interest) en_interest,
                      max(l_begincal_date) l_begincal_date, max(l_end_date) l_end_date,
                      max(en_pay_inteval) en_pay_inteval, max(en_year_rate) en_year_rate,
                      max(c_outer_appraise) c_outer_appraise
                 from tbondproperty group by vc_inter_code) bp on bp.vc_inter_code = tus.vc_inter_code
    left join (select vc_scrip_code, group_concat(vc_business_type, ',') vc_business_type,
                      max(en_dividend_price) en_dividend_price, max(en_stock_rate) en_stock_rate, max(l_ex_date) l_ex_date
                 from (select * from tcorpactioninfo
                        where c_valid_flag = '1' and vc_business_type in ('431', '432')
                          and l_end_date >= to_number(to_char(sysdate, 'yyyymmdd')) order by vc_business_type)
                group by vc_scrip_code) ca on ca.vc_scrip_code = tus.vc_report_code
    left join (select l_date, l_asset_id,
                      sum(nvl(en_current_cash, 0) + nvl(en_stock_asset, 0) + nvl(en_bond_asset, 0) + nvl(en_fund_asset, 0)
                          + nvl(en_other_asset, 0) + nvl(en_hg_asset, 0) + nvl(en_warrant_asset, 0)
                          + nvl(en_futures_asset, 0)) en_asset_value
                 from tassetday where vc_currency_no = 'CNY' group by l_date, l_asset_id) ad
           on ad.l_asset_id = tus.l_asset_id and ad.l_date = tus.l_date
    left join TGroupFundCombi tgfc on tgfc.l_fund_id = tus.l_fund_id and tgfc.l_asset_id = tus.l_asset_id
    left join taccountgroup g on g.l_group_id = tgfc.l_group_id
   where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 {sOederZero:filter} {sAssetId:filter}
         {iLGroupIdZero:filter}
